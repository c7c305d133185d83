#!/usr/bin/env bash
# Runs a command on a fresh virtual X display (Xvfb), or skips (status 77) when the tools for
# that are missing.
set -euo pipefail
for tool in xvfb-run xdotool xclip import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
# No desktop of the caller's may leak in: the display is Xvfb's, and there is no Wayland.
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

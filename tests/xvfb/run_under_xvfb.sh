#!/usr/bin/env bash
# Runs a command on a fresh virtual X display (Xvfb) of 1920 x 1080 pixels, or skips (status 77)
# when the tools for that are missing. The command gets a configuration folder of its own, so
# no window scale the user chose (nor anything else of the user's settings) leaks in.
set -euo pipefail
for tool in xvfb-run xdotool xclip import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
# No desktop of the caller's may leak in: the display is Xvfb's, and there is no Wayland.
unset WAYLAND_DISPLAY SDL_VIDEODRIVER QV_SCALE
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$@" || status=$?
exit "$status"

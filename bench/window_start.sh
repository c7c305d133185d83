#!/usr/bin/env bash
# The window program's start in a real window against its start on the headless backend, both
# with the CC-CEDICT sample, as whole processes on a virtual X display (Xvfb, 1920 x 1080):
# the window's map and first drawing are timed with X events (MapNotify, DAMAGE) by
# window_start_bench, against the headless program's start to its first frame. Prints the
# medians, the first paint ratio (held to 2.0) and the resident memory ratio (held to 1.5).
#
# usage: bench/window_start.sh [BUILDDIR] [RUNS]   (default build, 15; a Release or
#        RelWithDebInfo build with the samples made)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
runs="${2:-15}"
bench="$builddir/bin/window_start_bench"
program="$builddir/bin/quelvar"
cedict="$builddir/bin/dicts/cedict"
for file in "$bench" "$program"; do
  if [ ! -x "$file" ]; then
    echo "window_start: $file is missing; build $builddir first" >&2
    exit 2
  fi
done
if [ ! -d "$cedict" ]; then
  echo "window_start: the CC-CEDICT sample ($cedict) is missing; scripts/build.sh makes it" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window_start: xvfb-run is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

# The program with only the CC-CEDICT sample below its folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/dicts"
cp "$program" "$work/program/quelvar"
ln -s "$(cd "$cedict" && pwd)" "$work/program/dicts/cedict"

unset WAYLAND_DISPLAY SDL_VIDEODRIVER QV_SCALE
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  "$bench" --runs "$runs" "$work/program/quelvar" > "$work/figures"
value() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$work/figures"; }
verdict() { awk -v r="$1" -v l="$2" 'BEGIN { print (r <= l ? "within" : "OVER") " the limit of " l }'; }
echo "== The window program's start, CC-CEDICT selected: a real X window against headless =="
printf '  window: mapped %s ms, first paint %s ms, resident %s MiB (%s window(s) mapped)\n' \
  "$(value 'window mapped ms')" "$(value 'window first paint ms')" \
  "$(value 'window resident MiB')" "$(value 'windows mapped before the first paint')"
printf '  headless: first frame %s ms, resident %s MiB\n' \
  "$(value 'headless first frame ms')" "$(value 'headless resident MiB')"
r=$(value 'first paint ratio')
printf '  first paint ratio %s   %s\n' "$r" "$(verdict "$r" 2.0)"
r=$(value 'resident ratio')
printf '  resident memory ratio %s   %s\n' "$r" "$(verdict "$r" 1.5)"

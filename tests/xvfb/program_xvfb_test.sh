#!/usr/bin/env bash
# The program in a real window on the SDL backend: a copy of quelvar with the basic sample
# dictionary below it, loading no OpenGL library. Type 中国 into the search box (as
# input-method text), press 查, see the first row drawn, open it, press Ctrl+Q with the focus
# in the text view, and find the search in the history of Tobrim.ini. (The desktop window's
# close button is the other tests' way to end.)
#   program_xvfb_test.sh <quelvar> <basic dictionary folder> <screenshots folder>
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
program=$1
basic=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
cp "$program" "$work/quelvar"
mkdir -p "$work/dicts"
cp -r "$basic" "$work/dicts/basic"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAILED: $*"; exit 1; }

# Whether the screenshot holds dark pixels in a rectangle (window pixels, at the scale of 2).
has_ink() {  # file width height x y
  local darkest
  darkest=$(convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }'
}

"$work/quelvar" > "$work/stdout" 2> "$work/stderr" &
pid=$!
window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
[ -n "$window" ] || fail "no program window"
xdotool windowfocus --sync "$window"
sleep 0.5
# The window draws without OpenGL: no GL library, rasteriser or LLVM in the process.
gl=$(grep -oE '/[^ ]*(libGL|libEGL|libOpenGL|libLLVM|swrast|_dri\.so)[^ ]*' "/proc/$pid/maps" | sort -u || true)
[ -z "$gl" ] || fail "the program loaded $gl"

# The first row of the result list: device x 2..177, y 47..58 (window pixels twice that).
row="352 22 4 94"
# Device (90, 36) is the search box, (225, 36) the search button.
xdotool mousemove --sync --window "$window" 180 72 click 1
sleep 0.2
xdotool type --delay 300 '中国'
sleep 0.3
xdotool mousemove --sync --window "$window" 450 72 click 1
sleep 1
import -window "$window" "$shots/program-results.png"
# shellcheck disable=SC2086
has_ink "$shots/program-results.png" $row || fail "no first row drawn after the search"

# Open the first row; the text view replaces the list.
xdotool mousemove --sync --window "$window" 80 104 click 1
sleep 0.5
import -window "$window" "$shots/program-entry.png"
if cmp -s "$shots/program-results.png" "$shots/program-entry.png"; then
  fail "the screen did not change when the first row was opened"
fi

# Ctrl+Q with the focus in the text view closes the program, as from anywhere.
xdotool key --clearmodifiers ctrl+q
await_end "$pid"
pid=""
[ "$status" = 0 ] || fail "the program ended with '$status' after Ctrl+Q in the text view"
[ -f "$work/Tobrim.ini" ] || fail "no Tobrim.ini beside the program"
history=$(iconv -f GBK -t UTF-8 "$work/Tobrim.ini" | tr -d '\r' | sed -n '/^\[history\]/,/^\[/p')
case "$history" in
  *"0 = 中国"*) ;;
  *) fail "the history does not hold 0 = 中国: $history" ;;
esac
echo "program checks passed; screenshots in $shots"

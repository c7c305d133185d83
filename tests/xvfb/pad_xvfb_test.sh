#!/usr/bin/env bash
# The handwriting pad in a real window: the pen button opens it; 中 and then 国 are written
# with xdotool drags along their stroke medians, and the first candidate of each is tapped,
# which puts it into the search box; 查 searches 中国, and the history of Tobrim.ini holds it
# once the window is closed. Screenshots of every step are kept for looking at.
#   pad_xvfb_test.sh <quelvar> <basic dictionary folder> <close_window> <pad_strokes>
#                    <stroke data folder> <screenshots folder>
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
program=$1
basic=$2
close_window=$3
pad_strokes=$4
data=$5
shots=$6
if [ ! -f "$data/.complete" ]; then
  why=$(cat "$data.why" 2>/dev/null || echo "the set-up has not fetched hanzi-writer-data")
  if [ "${CI:-}" = true ]; then echo "FAILED: $why"; exit 1; fi
  echo "SKIPPED: $why"
  exit 77
fi
if [ ! -f /usr/share/tegaki/models/zinnia/handwriting-zh_CN.model ]; then
  if [ "${CI:-}" = true ]; then echo "FAILED: the handwriting model is not installed"; exit 1; fi
  echo "SKIPPED: the handwriting model is not installed"
  exit 77
fi
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
cp "$program" "$work/quelvar"
mkdir -p "$work/dicts"
cp -r "$basic" "$work/dicts/basic"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QV_HANDWRITING_MODEL
# 包含 waits for 查, so the box holds what was picked when the search starts.
printf '[Tobrim]\r\nSearchType=2\r\n' > "$work/Tobrim.ini"

fail() { echo "FAILED: $*"; exit 1; }

# Whether the screenshot holds dark pixels in a rectangle (window pixels, at the scale of 2).
has_ink() {  # file width height x y
  local darkest
  darkest=$(convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }'
}

# Drags each stroke of a character: the button down at its first point, moves, up at its last.
write_character() {  # character
  local strokes line point
  strokes=$("$pad_strokes" "$data" "$1" 2) || fail "no strokes for $1"
  while IFS= read -r line; do
    local first=1
    for point in $line; do
      xdotool mousemove --window "$window" "${point%,*}" "${point#*,}"
      if [ $first = 1 ]; then
        xdotool mousedown 1
        first=0
      fi
      sleep 0.01
    done
    xdotool mouseup 1
    sleep 0.1
  done <<< "$strokes"
  sleep 0.5
}

"$work/quelvar" > "$work/stdout" 2> "$work/stderr" &
pid=$!
window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
[ -n "$window" ] || fail "no program window"
xdotool windowfocus --sync "$window"
sleep 0.5

# The pen button, at the right end of the menu bar (device (180, 307)).
xdotool mousemove --sync --window "$window" 360 614 click 1
sleep 0.5
import -window "$window" "$shots/pad-open.png"
# The caption of 退格, right of the square (device x 209 to 237, y 50 to 74).
has_ink "$shots/pad-open.png" 50 40 422 102 || fail "no pad after the pen button"

# The candidate row: device y 257 to 291; its first cell x 0 to 23.
write_character 中
import -window "$window" "$shots/pad-zhong.png"
has_ink "$shots/pad-zhong.png" 40 60 4 516 || fail "no candidate after writing 中"
xdotool mousemove --sync --window "$window" 24 548 click 1
sleep 0.5
write_character 国
import -window "$window" "$shots/pad-guo.png"
has_ink "$shots/pad-guo.png" 40 60 4 516 || fail "no candidate after writing 国"
xdotool mousemove --sync --window "$window" 24 548 click 1
sleep 0.5
import -window "$window" "$shots/pad-picked.png"
# 查 (device (225, 36)).
xdotool mousemove --sync --window "$window" 450 72 click 1
sleep 1
import -window "$window" "$shots/pad-searched.png"

"$close_window" "$window"
await_end "$pid"
pid=""
[ "$status" = 0 ] || fail "the program ended with '$status' when its window was closed"
history=$(iconv -f GBK -t UTF-8 "$work/Tobrim.ini" | tr -d '\r' | sed -n '/^\[history\]/,/^\[/p')
case "$history" in
  *"0 = 中国"*) ;;
  *) fail "the first candidates of 中 and 国 did not search 中国; history: $history" ;;
esac
echo "pad checks passed; screenshots in $shots"

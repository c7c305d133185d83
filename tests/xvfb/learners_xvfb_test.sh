#!/usr/bin/env bash
# The learners' modes in a real window: a fresh install (no Tobrim.ini) of quelvar with the
# basic and CC-CEDICT samples below it starts in 自动. Pinyin typed without tones, an English
# word and a pasted-in sentence each fill the result list; the first pinyin hit opens with its
# pinyin line in tone colours. Screenshots of every step are kept for looking at.
#   learners_xvfb_test.sh <quelvar> <samples folder> <close_window> <screenshots folder>
set -euo pipefail
program=$1
samples=$2
close_window=$3
shots=$4
[ -f "$samples/cedict/cedict.ini" ] || { echo "no CC-CEDICT sample in $samples"; exit 77; }
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
cp "$program" "$work/quelvar"
mkdir -p "$work/dicts"
cp -r "$samples/basic" "$samples/cedict" "$work/dicts/"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAILED: $*"; exit 1; }

# Whether the screenshot holds dark pixels in a rectangle (window pixels, at the scale of 2).
has_ink() {  # file width height x y
  local darkest
  darkest=$(convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }'
}
# Whether it holds a pixel near the given colour (the glyphs' smoothed edges blend it with
# white) in a rectangle.
has_color() {  # file width height x y colour
  local count
  count=$(convert "$1" -crop "$2x$3+$4+$5" +repage -fuzz 10% -fill black +opaque "$6" \
    -fill white -opaque "$6" -format '%[fx:mean*w*h]' info:)
  awk -v c="$count" 'BEGIN { exit !(c >= 1) }'
}

"$work/quelvar" > "$work/stdout" 2> "$work/stderr" &
pid=$!
window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
[ -n "$window" ] || fail "no program window"
xdotool windowfocus --sync "$window"
sleep 0.5

# The first row of the result list: device x 2..177, y 47..58 (window pixels twice that).
row="352 22 4 94"
# search NAME TEXT: empties the box (device (90, 36)), types TEXT and presses Enter (查 would
# stop a search that typing started), then waits for the first row (a sanitizer build is slow).
search() {
  xdotool mousemove --sync --window "$window" 180 72 click 1
  sleep 0.2
  xdotool key --delay 20 End
  xdotool key --delay 20 --repeat 40 BackSpace
  xdotool type --delay 200 "$2"
  sleep 0.3
  xdotool key Return
  for _ in $(seq 40); do
    sleep 0.5
    import -window "$window" "$shots/learners-$1.png"
    # shellcheck disable=SC2086
    has_ink "$shots/learners-$1.png" $row && return 0
  done
  fail "no first row drawn for $2"
}

search pinyin zhongguo
search english computer
search sentence '我们今天去北京大学'

# The pinyin search's first hit opened: its pinyin line in the tone colours (zhōng red, guó
# orange), below the title's line.
search pinyin-again zhongguo
sleep 3  # the whole list, ranked, is on show before a row is opened
xdotool mousemove --sync --window "$window" 80 104 click 1
sleep 1
import -window "$window" "$shots/learners-entry.png"
has_color "$shots/learners-entry.png" 460 40 0 160 '#D01C1C' || fail "no tone 1 colour"
has_color "$shots/learners-entry.png" 460 40 0 160 '#D26A00' || fail "no tone 2 colour"
# The English line below it stays in the text's colour.
has_color "$shots/learners-entry.png" 460 40 0 200 '#D01C1C' && fail "tone colour off the line"

"$close_window" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not close"
pid=""
grep -q '^SearchType' "$work/Tobrim.ini" 2>/dev/null && fail "the history's file gained a SearchType"
echo "ok: 自动 with pinyin, English and a sentence; tone colours in the entry"

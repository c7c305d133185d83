#!/usr/bin/env bash
# The desktop's ways to search, in a real window on the SDL backend with the basic sample:
# Enter in the search box (searching as you type turned off in Tobrim.ini, so only Enter
# searches), then, in a second run, typing; `quelvar 中文` handed to the running
# program; `quelvar --selection` after xclip sets the primary selection. The history written
# when the window closes holds the texts searched explicitly or looked up, never the typed
# one.
#   look_up_xvfb_test.sh <quelvar> <basic dictionary folder> <close_window> <screenshots folder>
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
program=$1
basic=$2
close_window=$3
shots=$4
mkdir -p "$shots"
work=$(mktemp -d)
pid=""
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pkill -P $$ xclip 2>/dev/null || true; rm -rf "$work"' EXIT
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
# Whether two screenshots are the same in a rectangle.
same_in() {  # file file width height x y
  convert "$1" -crop "$3x$4+$5+$6" +repage "$work/a.png"
  convert "$2" -crop "$3x$4+$5+$6" +repage "$work/b.png"
  [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" = 0 ]
}
# The views: device (0, 46)-(240, 294).
views="480 496 0 92"
# The first row of the result list: device x 2..177, y 47..58 (window pixels twice that).
row="352 22 4 94"

start() {
  "$work/quelvar" > "$work/stdout" 2> "$work/stderr" &
  pid=$!
  window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
  [ -n "$window" ] || fail "no program window"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

close() {
  "$close_window" "$window"
  await_end "$pid"
  pid=""
  [ "$status" = 0 ] || fail "the program ended with '$status' when its window was closed"
}

history() {
  iconv -f GBK -t UTF-8 "$work/Tobrim.ini" | tr -d '\r' | sed -n '/^\[history\]/,/^\[/p'
}

# 1. Enter searches; with SearchAsYouType = 0 nothing else does.
printf '[Tobrim]\r\nSearchAsYouType = 0\r\n' > "$work/Tobrim.ini"
start
import -window "$window" "$shots/start.png"
xdotool mousemove --sync --window "$window" 180 72 click 1
sleep 0.2
xdotool type --delay 200 '中国'
sleep 1
import -window "$window" "$shots/typed-not-searched.png"
# shellcheck disable=SC2086
same_in "$shots/start.png" "$shots/typed-not-searched.png" $views ||
  fail "typing searched with SearchAsYouType = 0"
xdotool key Return
sleep 1
import -window "$window" "$shots/enter.png"
# shellcheck disable=SC2086
has_ink "$shots/enter.png" $row || fail "Enter did not search"
kill -0 "$pid" 2>/dev/null || fail "Enter closed the program"
close
case "$(history)" in *"0 = 中国"*) ;; *) fail "Enter's search is not in the history: $(history)" ;; esac
grep -q 'SearchAsYouType = 0' "$work/Tobrim.ini" || fail "the closing rewrite lost SearchAsYouType"

# 2. Typing searches, leaving the focus in the box, and enters no history.
rm -f "$work/Tobrim.ini"
start
xdotool mousemove --sync --window "$window" 180 72 click 1
sleep 0.2
xdotool type --delay 200 '国家'
sleep 1
import -window "$window" "$shots/typing.png"
# shellcheck disable=SC2086
has_ink "$shots/typing.png" $row || fail "typing did not search"
# The focus stayed in the box: what is typed next goes there and is searched in turn.
xdotool key BackSpace BackSpace
xdotool type --delay 200 '中文'
sleep 1
import -window "$window" "$shots/typing-on.png"
if cmp -s "$shots/typing.png" "$shots/typing-on.png"; then
  fail "typing on after the first search changed nothing"
fi

# 3. A second start hands its word to the running program and ends with status 0.
status=0
timeout 20 "$work/quelvar" 中文 || status=$?
[ "$status" = 0 ] || fail "quelvar 中文 beside the running program ended with $status"
sleep 1
import -window "$window" "$shots/handed-word.png"
[ "$(xdotool search --name '^quelvar$' | wc -l)" = 1 ] || fail "a second window appeared"

# 4. The selection, read by the running program.
printf '国家' | xclip -selection primary
sleep 0.3
status=0
timeout 20 "$work/quelvar" --selection || status=$?
[ "$status" = 0 ] || fail "quelvar --selection ended with $status"
sleep 1
import -window "$window" "$shots/selection.png"
if cmp -s "$shots/handed-word.png" "$shots/selection.png"; then
  fail "the selection's look-up changed nothing on the screen"
fi
close
h=$(history)
case "$h" in *"0 = 国家"*"1 = 中文"*) ;; *) fail "the look-ups are not the history: $h" ;; esac
case "$h" in *"2 = "*) fail "typed texts entered the history: $h" ;; esac
echo "look-up checks passed; screenshots in $shots"

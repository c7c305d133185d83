#!/usr/bin/env bash
# The input method's candidate window at the search box's caret, in a real window with a real
# input method: ibus with its pinyin engine (libpinyin) on a D-Bus session of this test's own.
# Type "zhongguo": the candidate window, found on the X screen, lies right below the search box
# at the caret; a space puts 中国 into the box. Ctrl+plus makes the window bigger; "ren" then
# shows its candidates at the caret after 中国, below the bigger box, and a space commits 人
# into the box (what the input method commits after the window's own key still arrives).
# Backspace takes 人 back; 查 searches 中国, whose row is drawn, and after the window is closed
# the history in Tobrim.ini holds 中国.
#   ime_xvfb_test.sh <quelvar> <basic dictionary folder> <close_window> <screenshots folder>
# Skips (status 77) when ibus, its pinyin engine or dbus-run-session is missing.
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
program=$1
basic=$2
close_window=$3
shots=$4
engine=/usr/libexec/ibus-engine-libpinyin
panel=/usr/libexec/ibus-ui-gtk3
memconf=/usr/libexec/ibus-memconf
for tool in ibus-daemon ibus dbus-run-session "$engine" "$panel" "$memconf"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs ibus, ibus-libpinyin, dbus)"
    exit 77
  fi
done

# The session bus is the test's own: run again inside it. Its services' chatter goes to a log.
if [ -z "${QV_IME_TEST_SESSION:-}" ]; then
  log=$(mktemp)
  status=0
  QV_IME_TEST_SESSION=1 dbus-run-session -- "$0" "$@" 2> "$log" || status=$?
  if [ "$status" -ne 0 ]; then sed 's/^/  session: /' "$log" | tail -n 40; fi
  rm -f "$log"
  exit "$status"
fi

mkdir -p "$shots"
work=$(mktemp -d)
pid=""
ibus_pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  # ibus ends its engine and panel when asked to exit; they may still be writing their
  # caches for a moment, so removing the folder is tried again until it is gone.
  if [ -n "$ibus_pid" ]; then stop_ibus; fi
  for _ in $(seq 50); do
    rm -rf "$work" 2>/dev/null && break
    sleep 0.1
  done
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  if [ -f "$work/ibus.log" ]; then sed 's/^/  ibus: /' "$work/ibus.log" | tail -n 20; fi
  exit 1
}

# Every folder ibus and the program use is below the test's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/program/dicts"
cp "$program" "$work/program/quelvar"
cp -r "$basic" "$work/program/dicts/basic"
# The settings in memory (no dconf), and the programs' input through ibus.
export GSETTINGS_BACKEND=memory SDL_IM_MODULE=ibus
unset IBUS_ADDRESS XMODIFIERS

start_ibus() {
  "$(command -v ibus-daemon)" --replace --panel="$panel" --config="$memconf" --verbose \
    >> "$work/ibus.log" 2>&1 &
  ibus_pid=$!
  for _ in $(seq 100); do
    if ibus address >/dev/null 2>&1 && ibus engine libpinyin 2>/dev/null; then break; fi
    sleep 0.1
  done
  [ "$(ibus engine 2>/dev/null)" = libpinyin ] || fail "ibus did not take the libpinyin engine"
}
stop_ibus() {
  ibus exit >/dev/null 2>&1 || kill "$ibus_pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$ibus_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$ibus_pid" 2>/dev/null || true
  ibus_pid=""
}
start_ibus

# The ibus candidate window, while it is shown: "X Y" on the screen, or nothing.
candidates() {
  local id
  for id in $(xdotool search --onlyvisible --classname ibus-ui-gtk3 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$WIDTH" -gt 20 ] && [ "$HEIGHT" -gt 10 ]; then echo "$X $Y"; return; fi
  done
}
wait_candidates() {
  local at=""
  for _ in $(seq 50); do
    at=$(candidates)
    if [ -n "$at" ]; then echo "$at"; return; fi
    sleep 0.1
  done
}

start_program() {
  "$work/program/quelvar" > "$work/stdout" 2> "$work/stderr" &
  pid=$!
  window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
  [ -n "$window" ] || fail "no program window"
  xdotool windowfocus --sync "$window"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  win_x=$X
  win_y=$Y
  scale=$((WIDTH / 240))
  [ "$scale" -ge 1 ] || fail "the window is $WIDTH pixels wide"
  # The search box: device (0, 26)-(210, 46); its field's text starts at device x 2.
  box_bottom=$((win_y + 46 * scale))
  field_x=$((win_x + 2 * scale))
  xdotool mousemove --sync --window "$window" $((90 * scale)) $((36 * scale)) click 1
  sleep 0.3
}

# The engine loads its dictionaries at its first key, and on a busy machine its panel can
# show late or miss that key: wake it with a syllable, typed again (after clearing what it
# left) until the candidates show. Should they still not show, the program and ibus with its
# panel are started again (the program after the first one has ended, so that it does not
# hand the start to it), up to three times in all.
woke=""
for attempt in 1 2 3; do
  start_program
  for _ in 1 2 3; do
    xdotool type --delay 200 ni
    woke=$(wait_candidates)
    [ -n "$woke" ] || woke=$(wait_candidates)
    [ -n "$woke" ] && break
    xdotool key Escape BackSpace BackSpace
    sleep 1
  done
  [ -n "$woke" ] && break
  import -window root "$shots/ime-wake-$attempt.png" || true
  echo "no candidates for the wake-up syllable (ibus engine: $(ibus engine 2>&1);" \
    "panel windows: $(xdotool search --classname ibus-ui-gtk3 2>/dev/null | wc -l));" \
    "starting ibus and the program again"
  xdotool key Escape
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  [ "$attempt" = 3 ] && break
  stop_ibus
  start_ibus
done
[ -n "$woke" ] || fail "no candidate window appeared while typing ni"
sleep 0.5
xdotool key Escape
for _ in $(seq 50); do [ -z "$(candidates)" ] && break; sleep 0.1; done
xdotool type --delay 200 zhongguo
sleep 0.5
read -r cx cy <<< "$(wait_candidates)" || true
import -window root "$shots/ime-typing.png"
[ -n "${cx:-}" ] || fail "no candidate window appeared while typing zhongguo"
echo "candidates at $cx,$cy; the box ends at y $box_bottom, its text starts at x $field_x"
# Right below the box (within two device pixels), starting at the caret (ibus may put its
# window's frame a few pixels to the side).
[ "$cy" -ge "$box_bottom" ] && [ "$cy" -le $((box_bottom + 2 * scale + 4)) ] ||
  fail "the candidate window's top is at y $cy, not right below the search box (y $box_bottom)"
[ "$cx" -ge $((field_x - 8)) ] && [ "$cx" -le $((field_x + 8)) ] ||
  fail "the candidate window's left is at x $cx, not at the caret (x $field_x)"

xdotool key space
sleep 0.5
import -window "$window" "$shots/ime-committed.png"

# The window one step bigger (Ctrl+plus): the candidates keep to the caret at the new scale,
# and what the input method commits after the window's own key still reaches the box.
xdotool key --clearmodifiers ctrl+plus
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = $((240 * (scale + 1))) ] || fail "Ctrl+plus made the window $WIDTH pixels wide"
win_x=$X
win_y=$Y
scale=$((WIDTH / 240))
box_bottom=$((win_y + 46 * scale))
import -window "$window" "$shots/ime-bigger.png"
# The caret: the right end of the ink in the field (device x 1 to 193, y 27 to 45), the
# caret's own column (one device pixel) just after the text.
caret_of() {
  local bbox ink_w ink_x
  bbox=$(convert "$1" -crop "$((192 * scale))x$((18 * scale))+$scale+$((27 * scale))" \
    +repage -colorspace Gray -threshold 50% -format '%@' info:)
  ink_w=${bbox%%x*}
  ink_x=$(echo "$bbox" | cut -d+ -f2)
  echo $((win_x + scale + ink_x + ink_w - scale))
}
caret_x=$(caret_of "$shots/ime-bigger.png")
# Next syllables: the candidates now start at the caret after 中国, below the bigger box.
xdotool type --delay 200 ren
sleep 0.5
read -r cx2 cy2 <<< "$(wait_candidates)" || true
import -window root "$shots/ime-after-text.png"
[ -n "${cx2:-}" ] || fail "no candidate window appeared while typing ren"
echo "candidates after 中国 at $cx2,$cy2; the box ends at y $box_bottom, the caret is at x $caret_x"
[ "$cx2" -ge $((caret_x - 8)) ] && [ "$cx2" -le $((caret_x + 8)) ] && [ "$cx2" -gt $((win_x + 20 * scale)) ] ||
  fail "after 中国 the candidate window's left is at x $cx2, not at the caret (x $caret_x)"
[ "$cy2" -ge "$box_bottom" ] && [ "$cy2" -le $((box_bottom + 2 * scale + 4)) ] ||
  fail "after Ctrl+plus the candidate window's top is at y $cy2, not right below the box (y $box_bottom)"
xdotool key space
sleep 0.5
import -window "$window" "$shots/ime-committed-more.png"
after=$(caret_of "$shots/ime-committed-more.png")
[ "$after" -gt $((caret_x + 8 * scale)) ] ||
  fail "the character committed after Ctrl+plus did not reach the box (caret at x $after, was $caret_x)"
# Take it back: the box holds 中国 again.
xdotool key BackSpace
sleep 0.3

# 查, then the first row of the list (device x 2..177, y 47..58) has ink.
xdotool mousemove --sync --window "$window" $((225 * scale)) $((36 * scale)) click 1
sleep 1
import -window "$window" "$shots/ime-results.png"
darkest=$(convert "$shots/ime-results.png" -crop "$((176 * scale))x$((11 * scale))+$((2 * scale))+$((47 * scale))" \
  +repage -colorspace Gray -format '%[fx:minima]' info:)
awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }' || fail "no first row drawn after searching"

"$close_window" "$window"
await_end "$pid"
pid=""
[ "$status" = 0 ] || fail "the program ended with '$status' when its window was closed"
history=$(iconv -f GBK -t UTF-8 "$work/program/Tobrim.ini" | tr -d '\r' | sed -n '/^\[history\]/,/^\[/p')
case "$history" in
  *"0 = 中国"*) ;;
  *) fail "the search box did not hold 中国: the history is $history" ;;
esac
echo "input method checks passed; screenshots in $shots"

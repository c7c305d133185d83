#!/usr/bin/env bash
# The program in a real window on the SDL backend, with the basic sample, against what would
# block or swamp it:
# 1. a FIFO, a folder or /dev/zero in place of the saved window scale: the window shows within
#    10 s all the same (the FIFO used to block its start for good), the file is named in one
#    line on standard error, and it is left as it was;
# 2. 100,000 hand-overs of one word in a burst, then a start that hands over another: the
#    window ends up showing the last word, which heads the history written at the close.
#   limits_xvfb_test.sh <quelvar> <basic dictionary folder> <close_window> <instance_client>
#                       <screenshots folder>
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
program=$1
basic=$2
close_window=$3
client=$4
shots=$5
mkdir -p "$shots"
work=$(mktemp -d)
pid=""
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$program" "$work/quelvar"
mkdir -p "$work/dicts"
cp -r "$basic" "$work/dicts/basic"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
scale="$XDG_CONFIG_HOME/quelvar/window-scale"
mkdir -p "$(dirname "$scale")"

fail() { echo "FAILED: $*"; exit 1; }

start() {
  "$work/quelvar" > "$work/stdout" 2> "$work/stderr" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^quelvar$' | head -n 1) || true
  [ -n "$window" ] || fail "$1: no program window within 10 s"
}

close() {
  "$close_window" "$window"
  await_end "$pid"
  pid=""
  [ "$status" = 0 ] || fail "the program ended with '$status' when its window was closed"
}

# 1. Special files as the saved scale.
for kind in fifo folder device; do
  rm -rf "$scale"
  case "$kind" in
    fifo) mkfifo "$scale" ;;
    folder) mkdir "$scale" ;;
    device) ln -s /dev/zero "$scale" ;;
  esac
  start "the saved scale as a $kind"
  close
  [ "$(grep -c 'window-scale' "$work/stderr")" = 1 ] ||
    fail "the saved scale as a $kind was not named in one line: $(cat "$work/stderr")"
  case "$kind" in
    fifo) [ -p "$scale" ] ;;
    folder) [ -d "$scale" ] ;;
    device) [ -L "$scale" ] ;;
  esac || fail "the saved scale as a $kind was replaced"
done
rm -rf "$scale"
echo "a FIFO, a folder or /dev/zero as the saved scale was passed over and named"

# 2. A flood of hand-overs, then one more word.
start "the flood"
result=$("$client" flood 100000 8 Tobrim Quelvar 51560001 中国)
[ "$result" = "taken 100000 of 100000" ] || fail "the flood: $result"
status=0
timeout 20 "$work/quelvar" 朋友 || status=$?
[ "$status" = 0 ] || fail "quelvar 朋友 after the flood ended with $status"
sleep 2
import -window "$window" "$shots/after-flood.png"
close
history=$(iconv -f GBK -t UTF-8 "$work/Tobrim.ini" | tr -d '\r' | sed -n '/^\[history\]/,/^\[/p')
case "$history" in *"0 = 朋友"*"1 = 中国"*) ;; *) fail "the last word is not shown: $history" ;; esac
echo "after 100,000 hand-overs the window showed the last word; screenshot in $shots"

#!/usr/bin/env bash
# The demo program in a real window on the SDL backend: tap it, type into it, scroll it, ask it
# for its report (F1), take screenshots, then close it with Ctrl+Q and check that the process
# ends with status 0, also while a worker of it is blocked in a send.
#   demo_xvfb_test.sh <qv-demo> <folder for the screenshots>
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
demo=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's directory is the binary's: run a copy, so its report lands in our folder.
name=$(basename "$demo")
cp "$demo" "$work/$name"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAILED: $*"; exit 1; }

start() {
  "$work/$name" "$@" > "$work/stdout" 2> "$work/stderr" &
  pid=$!
  window=$(xdotool search --sync --name "^$name\$" | head -n 1)
  [ -n "$window" ] || fail "no demo window"
  xdotool windowfocus --sync "$window"
}

# Waits for the process to end by itself (10 s at most); its exit status goes to $status.
wait_end() {
  await_end "$pid"
  [ "$status" != "still running" ] || kill -9 "$pid"
}

report() {
  rm -f "$work/demo-report.txt"
  xdotool key --clearmodifiers F1
  for _ in $(seq 50); do
    [ -s "$work/demo-report.txt" ] && break
    sleep 0.1
  done
  cat "$work/demo-report.txt"
}

start
sleep 1.2  # a tick of the demo's one-second timer
# At the default scale of 2, window pixel (60, 130) is device pixel (30, 65).
xdotool mousemove --sync --window "$window" 60 130 click 1
xdotool type --delay 40 'ab '
# xdotool types a character that no key has by giving a spare key its symbol for a moment: slow
# enough here that a slow build of the program still reads the key while it has it.
xdotool type --delay 300 '中文'
# The scroll bar's down arrow: the rightmost 12 device pixels, at the bottom of the window.
xdotool mousemove --sync --window "$window" 470 630 click 1
sleep 0.3
line=$(report)
echo "report: $line"
import -window "$window" "$shots/demo-sdl.png"
# The screenshot: twice the device's size, the taskbar strip navy, the window white below it.
seen=$(convert "$shots/demo-sdl.png" -format '%wx%h %[pixel:p{300,20}] %[pixel:p{200,400}]' info:)
[ "$seen" = "480x640 srgb(0,0,128) srgb(255,255,255)" ] || fail "screenshot shows: $seen"
case "$line" in
  *"taps=1 last=30,39 "*) ;;  # (30, 65) on the screen is (30, 39) in the window below the strip
  *) fail "tap not reported as taps=1 last=30,39: $line" ;;
esac
case "$line" in *"typed=ab 中文"*) ;; *) fail "typed text missing: $line" ;; esac
case "$line" in *"scroll=1 "*) ;; *) fail "scroll not reported: $line" ;; esac
case "$line" in *"ticks=0 "*) fail "no timer tick: $line" ;; esac
case "$line" in *"greeting="?*) ;; *) fail "no greeting from the worker: $line" ;; esac

xdotool key --clearmodifiers ctrl+q
wait_end
[ "$status" = 0 ] || fail "demo ended with '$status' after Ctrl+Q"
[ ! -s "$work/stderr" ] || fail "demo wrote to stderr: $(cat "$work/stderr")"

# With a worker blocked in a send to a window whose thread never answers, the process still
# ends as soon as WinMain returns.
start blocked-worker
xdotool key --clearmodifiers ctrl+q
wait_end
[ "$status" = 0 ] || fail "demo with a blocked worker ended with '$status' after Ctrl+Q"

echo "demo checks passed; screenshot in $shots/demo-sdl.png"

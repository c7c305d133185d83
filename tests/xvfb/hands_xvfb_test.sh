#!/usr/bin/env bash
# A desktop user's hands in a real window on the SDL backend, on a dictionary built here (sixty
# titles that begin with 词 and an entry of eighty lines): the wheel scrolls the result list and
# the entry and scrolls them back exactly; Page Down and Home in the entry; the hold menu with
# its "查词"; F6, Escape and Ctrl+L put the focus in the search box with its text selected, so
# that the next word typed replaces it (the history written at the end shows it); Ctrl+Q in
# the result list ends the program.
#   hands_xvfb_test.sh <quelvar> <quelvar-dict> <screenshots folder>
set -euo pipefail
. "$(dirname "$0")/program_end.sh"
program=$1
tool=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
cp "$program" "$work/quelvar"
{
  for i in $(seq 10 69); do printf '词%s\tword %s\n' "$i" "$i"; done
  printf '长文\t'
  for i in $(seq 1 80); do printf '第%s行\\n' "$i"; done
  printf '\n'
} > "$work/words.tsv"
"$tool" build --list --name "词典" "$work/words.tsv" "$work/dicts/words" > /dev/null
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAILED: $*"; exit 1; }
# Device pixel to window pixel, at the default scale of 2.
at() { echo $(($1 * 2)) $(($2 * 2)); }
click() { xdotool mousemove --sync --window "$window" $(at "$1" "$2") click "${3:-1}"; sleep 0.3; }
# The wheel turned `count` notches (button 4 up, 5 down) over device (120, 150).
wheel() {  # button count
  xdotool mousemove --sync --window "$window" $(at 120 150)
  for _ in $(seq "$2"); do xdotool click "$1"; done
  sleep 0.5
}
shot() { import -window "$window" "$shots/$1.png"; }
# Whether two screenshots are the same in the views, device (0, 46)-(240, 294), or in the
# views less the scroll bar (whose page the text display sets anew at its first scroll).
same_views() {  # name name [width]
  convert "$shots/$1.png" -crop "${3:-480}x496+0+92" +repage "$work/a.png"
  convert "$shots/$2.png" -crop "${3:-480}x496+0+92" +repage "$work/b.png"
  [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" = 0 ]
}
type_text() { xdotool type --delay 300 "$1"; sleep 0.5; }

"$work/quelvar" > "$work/stdout" 2> "$work/stderr" &
pid=$!
window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
[ -n "$window" ] || fail "no program window"
xdotool windowfocus --sync "$window"
sleep 0.5

# The result list of sixty rows.
click 90 36
type_text '词'
xdotool key Return
sleep 1
shot list-top
wheel 5 2
shot list-wheeled
same_views list-top list-wheeled && fail "the wheel did not scroll the result list"
wheel 4 2
shot list-back
same_views list-top list-back || fail "the wheel up did not bring the list back to its top"

# F6 from the result list: the box's text selected, so 长文 replaces 词.
xdotool key F6
type_text '长文'
xdotool key Return
sleep 1
click 40 54
sleep 0.5
shot entry-top
wheel 5 3
shot entry-wheeled
same_views entry-top entry-wheeled 456 && fail "the wheel did not scroll the entry"
wheel 4 3
shot entry-back
same_views entry-top entry-back 456 || fail "the wheel up did not bring the entry back to its top"
xdotool key Next
sleep 0.3
shot entry-page
same_views entry-top entry-page 456 && fail "Page Down did not scroll the entry"
xdotool key Home
sleep 0.3
shot entry-home
same_views entry-top entry-home 456 || fail "Home did not bring the entry back to its top"

# The hold menu, with its three items; Escape closes it.
click 120 150 3
shot hold-menu
same_views entry-home hold-menu 456 && fail "no menu opened on the hold"
xdotool key Escape
sleep 0.3

# Escape in the text view, then Ctrl+L in the result list: each selects the box's text.
xdotool key Escape
type_text '词1'
xdotool key Return
sleep 1
xdotool key --clearmodifiers ctrl+l
type_text '中'
xdotool key Return
sleep 1

# Ctrl+Q with the focus in the result list ends the program, writing the history.
xdotool key --clearmodifiers ctrl+q
await_end "$pid"
pid=""
[ "$status" = 0 ] || fail "Ctrl+Q in the result list ended the program with '$status'"
history=$(iconv -f GBK -t UTF-8 "$work/Tobrim.ini" | tr -d '\r' | sed -n '/^\[history\]/,/^\[/p')
case "$history" in
  *"0 = 中"*"1 = 词1"*"2 = 长文"*"3 = 词"*) ;;
  *) fail "the history is not 中, 词1, 长文, 词: $history" ;;
esac
echo "hands checks passed; screenshots in $shots"

#!/usr/bin/env bash
# Reading, copying, saving and browsing in a real window on the SDL backend, on a tree
# dictionary built here from data/basic.tsv: search 中国 and open the hit; select the entry by
# dragging the mouse, hold (the right button) for the menu and copy, and compare the desktop's
# clipboard with the entry; save it with the save button and compare the file's bytes; in the
# browse view open the first group by its box and its first entry by its title, and check by
# copying it that the entry shown is the one tapped.
#   entry_xvfb_test.sh <quelvar> <quelvar-dict> <basic.tsv> <screenshots folder>
set -euo pipefail
program=$1
tool=$2
words=$3
shots=$4
mkdir -p "$shots"
work=$(mktemp -d)
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
cp "$program" "$work/quelvar"
"$tool" build --tree --list --name "基本词汇" "$words" "$work/dicts/basic" > /dev/null
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAILED: $*"; exit 1; }
# Device pixel to window pixel, at the default scale of 2.
at() { echo $(($1 * 2)) $(($2 * 2)); }
click() { xdotool mousemove --sync --window "$window" $(at "$1" "$2") click "${3:-1}"; sleep 0.3; }
shot() { import -window "$window" "$shots/$1.png"; }

# What the text view puts on the clipboard for a whole entry (title, text lines, dictionary
# name), as the desktop receives it: line breaks as LF.
hyphens=$(printf -- '-%.0s' $(seq 35))
copied_entry() {  # title, text with \n between lines, dictionary
  printf '\n【%s】%s\n\n%b%s\n\n【%s】' "$1" "$hyphens" "$2" "$hyphens" "$3"
}

# Selects everything by dragging from the top left to the bottom right, then holds for the
# menu and chooses its second item, "复制".
copy_by_dragging() {
  xdotool mousemove --sync --window "$window" $(at 0 46) mousedown 1
  for y in 80 140 200 260 290; do
    xdotool mousemove --sync --window "$window" $(at 239 "$y")
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
  click 120 120 3
  xdotool key Down Down Return
  sleep 0.5
}

cd "$work"  # a bare file name is saved in the program's current directory
./quelvar > "$work/stdout" 2> "$work/stderr" &
pid=$!
window=$(xdotool search --sync --name '^quelvar$' | head -n 1)
[ -n "$window" ] || fail "no program window"
xdotool windowfocus --sync "$window"
sleep 0.5

# Search and open the first hit.
click 90 36
xdotool type --delay 300 '中国'
click 225 36
sleep 0.5
click 40 52
sleep 0.3
shot entry-open

copy_by_dragging
shot entry-selected
clip=$(xclip -o -selection clipboard)
want=$(copied_entry "中国" 'zhōng guó\nChina' "基本词汇")
[ "$clip" = "$want" ] || fail "clipboard holds '$clip', expected '$want'"

# Save it: the save button (image 3 of the menu bar), the proposed name 中国.txt, the strip's OK.
click 156 307
sleep 0.3
shot save-dialog
click 225 12
sleep 0.5
[ -f "$work/中国.txt" ] || fail "no file 中国.txt was saved"
{
  printf '\xa1\xbe'; printf '中国' | iconv -t GBK; printf '\xa1\xbf\r\n'
  printf -- '-%.0s' $(seq 37); printf '\r\n'
  printf 'zhōng guó\r\nChina' | iconv -t GBK; printf '\r\n'
  printf -- '-%.0s' $(seq 37); printf '\r\n'
  printf '\xa1\xbe'; printf '基本词汇' | iconv -t GBK; printf '\xa1\xbf\r\n'
} > "$work/expected.txt"
cmp "$work/中国.txt" "$work/expected.txt" || fail "the saved file differs from the entry's block"

# Browse: the first press shows the browse view, the second opens the pop-up of dictionaries.
click 132 307
click 132 307
xdotool key Down Return
sleep 0.5
shot browse-closed
# Row 0 is the group 你 (the first character of the first word); its box sits in column 0.
click 6 52
sleep 0.3
shot browse-open
# Row 1 is now the group's first entry, 你; tap its title.
click 60 65
sleep 0.5
shot browse-entry
copy_by_dragging
clip=$(xclip -o -selection clipboard)
want=$(copied_entry "你" 'nǐ\nyou (one person)' "基本词汇")
[ "$clip" = "$want" ] || fail "after the browse tap the clipboard holds '$clip', expected '$want'"

kill "$pid"
# The program may still be writing its settings: it is gone before the folder is removed.
wait "$pid" 2>/dev/null || true
pid=""
echo "entry checks passed; screenshots in $shots"

#!/usr/bin/env bash
# Saves the screens of the main views (start-up page, result list, entry with a selection,
# browse tree, save dialog, and a search in each mode of the 选项 menu) as PNG files, on a
# tree build of the project's own word list, at scale 1 or at N host pixels per device pixel:
#   scripts/view-screens.sh [--scale N] BUILDDIR OUTDIR
# and compares two such folders pixel by pixel (status 0 only when every screen is the same):
#   scripts/view-screens.sh --compare DIR_A DIR_B
# and, with --learner, saves the result lists of hao, ma, le, good and 中 in 自动 on the
# CC-CEDICT sample as the set-up made it (ranked by its frequency file), and of hao with the
# project's own word list selected too (the dictionaries' names at the right):
#   scripts/view-screens.sh --learner BUILDDIR OUTDIR
set -euo pipefail

if [ $# -eq 3 ] && [ "$1" = "--learner" ]; then
  bin="$(cd "$2" && pwd)/bin"
  mkdir -p "$3"
  out="$(cd "$3" && pwd)"
  if [ ! -f "$bin/dicts/cedict/cedict.ini" ]; then
    echo "view-screens: no CC-CEDICT sample in $bin/dicts (scripts/make-samples.sh)" >&2
    exit 1
  fi
  one="$(mktemp -d)"
  trap 'rm -rf "$one"' EXIT
  ln -s "$bin/dicts/cedict" "$one/cedict"
  "$bin/view_screens" --searches "$one" "$bin/frequency.dat" "$out" hao ma le good 中
  mkdir -p "$out/two"
  "$bin/view_screens" --searches "$bin/dicts" "$bin/frequency.dat" "$out/two" hao
  exit 0
fi

if [ $# -eq 3 ] && [ "$1" = "--compare" ]; then
  build="$(cd "$(dirname "$0")/.." && pwd)/build"
  exec "$build/bin/view_screens" --compare "$2" "$3"
fi
scale=()
if [ $# -eq 4 ] && [ "$1" = "--scale" ]; then
  scale=(--scale "$2")
  shift 2
fi
if [ $# -ne 2 ]; then
  echo "usage: scripts/view-screens.sh [--scale N] BUILDDIR OUTDIR | --compare DIR_A DIR_B" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "$1" && pwd)/bin"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
dicts="$(mktemp -d)"
trap 'rm -rf "$dicts"' EXIT
"$bin/quelvar-dict" build --tree --list --name "基本词汇" "$root/data/basic.tsv" \
  "$dicts/basic" >/dev/null
"$bin/view_screens" "${scale[@]}" "$dicts" "$out"

#!/usr/bin/env bash
# Searching as you type, two builds of the window program side by side in one run on a virtual
# X display (Xvfb), timed by typing_bench from the X server's key press to the DAMAGE report
# after which the result list shows the new text's rows:
#   - 自动 with the CC-CEDICT sample: 国 typed after 中, o after "ha", and h into an empty box
#     (its English rows come last, timed apart as the whole list);
#   - 拼音 with the generated dictionary of 1,000,000 entries: a pinyin text typed at 30 ms a
#     key, each key's first screen of rows and the last key's whole list;
#   - with --memory N: N texts typed over one another at 30 ms a key in 拼音 on the same
#     dictionary, the anonymous resident memory after 100 texts and after all.
# Two rounds, the builds' order swapped in the second; each figure is printed per round and
# program, then the mean of the two rounds' values.
#
# usage: bench/typing_compare.sh [--runs N] [--memory N] BASE NEW
#   BASE and NEW are the two programs (a build's bin/quelvar); the CC-CEDICT sample and the
#   word frequency file come from build/bin, the generated dictionary from build/bench-data
#   (build/bin/engine_bench --make 1000000 flat makes it), typing_bench from build/bin. The
#   first run makes the dictionaries' key files (into build/bench-data/typing-cache), which
#   may take longer than the first search waits: run it once with --runs 1 first.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
bench=build/bin/typing_bench

if [ "${1:-}" = --inside ]; then
  runs=$2 memory=$3 work=$4
  run_round() {  # round, then the programs in their order
    round=$1
    shift
    for which in "$@"; do
      "$bench" --runs "$runs" "$work/$which-auto/quelvar" key 中 国 ha o - h |
        sed "s/^/$round\t$which\tauto\t/"
      "$bench" --runs "$runs" --gap 30 --reset ba "$work/$which-pinyin/quelvar" sequence zhizi |
        sed "s/^/$round\t$which\tpinyin\t/"
    done
  }
  run_round 1 base new
  run_round 2 new base
  if [ "$memory" -gt 0 ]; then
    for which in base new; do
      "$bench" --gap 30 "$work/$which-pinyin/quelvar" memory "$memory" |
        sed "s/^/1\t$which\tmemory\t/"
    done
  fi
  exit 0
fi

runs=15
memory=0
while [ $# -gt 2 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --memory) memory=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: bench/typing_compare.sh [--runs N] [--memory N] BASE NEW" >&2
  exit 2
fi
base=$(realpath "$1")
new=$(realpath "$2")
cedict=build/bin/dicts/cedict
generated=build/bench-data/1000000-flat
for file in "$bench" "$base" "$new"; do
  [ -x "$file" ] || { echo "typing_compare: $file is missing" >&2; exit 2; }
done
for folder in "$cedict" "$generated"; do
  [ -d "$folder" ] || { echo "typing_compare: $folder is missing (see the usage)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "typing_compare: xvfb-run is missing" >&2; exit 2; }

# The program folders stay at the same paths from run to run: a dictionary's key file in the
# cache is named by the paths its program reads it through, so it is made once, not at every
# run's first search.
work="$PWD/build/bench-data/typing-programs"
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
# A program folder: the program, one dictionary (linked, so that its own key file counts) and
# the search mode.
make_folder() {  # name program dictionary mode
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1/dicts"
  cp "$2" "$work/$1/quelvar"
  ln -s "$(realpath "$3")" "$work/$1/dicts/one"
  # The build's word frequency file, which the ranked modes read (linked, so that the key files
  # made with it count for both programs).
  if [ -f build/bin/frequency.dat ]; then
    ln -s "$(realpath build/bin/frequency.dat)" "$work/$1/frequency.dat"
  fi
  printf '[Tobrim]\r\nSearchType=%s\r\n' "$4" > "$work/$1/Tobrim.ini"
}
for which in base new; do
  program=$base
  [ "$which" = new ] && program=$new
  make_folder "$which-auto" "$program" "$cedict" 10
  make_folder "$which-pinyin" "$program" "$generated" 11
done
# Key files made on a dictionary's first use stay here between runs and programs.
export XDG_CACHE_HOME="$PWD/build/bench-data/typing-cache"
mkdir -p "$XDG_CACHE_HOME"

unset WAYLAND_DISPLAY SDL_VIDEODRIVER QV_SCALE
# The rounds run on the virtual display: this script again, with the folders made.
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  "$self" --inside "$runs" "$memory" "$work" > "$figures"
echo "== Searching as you type: key press to the damage that shows the rows (ms), $runs runs =="
echo "   round 1 base then new, round 2 new then base; the mean of the two rounds last"
awk -F'\t' '
  function mean(a, b) {
    if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/) return sprintf("%.2f", (a + b) / 2)
    return a == b ? a : a " / " b
  }
  { key = $3 "\t" $4; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    v[$1, $2, key] = $5 }
  END {
    printf "%-8s %-40s %10s %10s %10s %10s %10s %10s\n", "mode", "figure", "base 1", "base 2",
           "new 1", "new 2", "base", "new"
    for (i = 1; i <= n; ++i) {
      k = order[i]; split(k, part, "\t")
      b1 = v[1, "base", k]; b2 = v[2, "base", k]; n1 = v[1, "new", k]; n2 = v[2, "new", k]
      bm = mean(b1, b2); nm = mean(n1, n2)
      printf "%-8s %-40s %10s %10s %10s %10s %10s %10s\n", part[1], part[2], b1, b2, n1, n2, bm, nm
    }
  }' "$figures"

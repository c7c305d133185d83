#!/usr/bin/env bash
# The program's start beside another build's (usually main's, before the handwriting pad): the
# whole process on the headless backend to its first screen (QV_HEADLESS_EXIT_AT_FIRST_FRAME),
# with the sample dictionaries, timed with hyperfine side by side, and its peak resident memory
# (the median of RUNS runs each, in turn). The pad links the recogniser library but maps no
# model before the pad opens, so both figures should stay as they were.
#   bench/pad_startup_compare.sh OTHER_BUILDDIR [BUILDDIR] [RUNS]
set -euo pipefail
other=$(cd "$1" && pwd)
ours=$(cd "${2:-build}" && pwd)
runs=${3:-21}
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "pad_startup_compare: $tool is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in other ours; do
  build=$other
  [ "$side" = ours ] && build=$ours
  mkdir -p "$work/$side"
  cp "$build/bin/quelvar" "$work/$side/quelvar"
  ln -s "$ours/bin/dicts" "$work/$side/dicts"
  mkdir -m 700 "$work/$side-runtime"
done
hyperfine -N --output=pipe --warmup 3 --runs "$runs" \
  -n other "env XDG_RUNTIME_DIR=$work/other-runtime QV_BACKEND=headless QV_HEADLESS_EXIT_AT_FIRST_FRAME=1 $work/other/quelvar" \
  -n ours "env XDG_RUNTIME_DIR=$work/ours-runtime QV_BACKEND=headless QV_HEADLESS_EXIT_AT_FIRST_FRAME=1 $work/ours/quelvar"
declare -A peaks=([other]="" [ours]="")
for _ in $(seq "$runs"); do
  for side in other ours; do
    peak=$(XDG_RUNTIME_DIR="$work/$side-runtime" QV_BACKEND=headless \
      QV_HEADLESS_EXIT_AT_FIRST_FRAME=1 /usr/bin/time -f %M "$work/$side/quelvar" 2>&1 >/dev/null |
      tail -1)
    peaks[$side]+="$peak "
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
other_peak=$(echo "${peaks[other]}" | median)
our_peak=$(echo "${peaks[ours]}" | median)
echo "peak resident memory (median of $runs): other $other_peak kB, ours $our_peak kB," \
  "ratio $(awk -v a="$our_peak" -v b="$other_peak" 'BEGIN { printf "%.3f", a / b }')"

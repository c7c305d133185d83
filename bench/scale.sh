#!/usr/bin/env bash
# A dictionary of 10,000,000 generated entries (flat index), made by the program's own builder
# into BUILDDIR/bench-data (never into the source tree) unless it is there already: how long
# the build takes, the sizes of its files and key index, and whole-process look-ups on it
# (hyperfine -N --output=pipe, medians): exact and begins-with through the key index, and a
# title contains search, which loads the whole index and walks it.
#
# usage: bench/scale.sh [BUILDDIR] [ENTRIES]   (defaults build and 10000000)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
count="${2:-10000000}"
bench="$builddir/bin/engine_bench"
tool="$builddir/bin/quelvar-dict"
for program in "$bench" "$tool"; do
  if [ ! -x "$program" ]; then
    echo "scale: $program is missing; build $builddir first" >&2
    exit 2
  fi
done
export QV_BENCH_DATA="${QV_BENCH_DATA:-$builddir/bench-data}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" LC_ALL=C.UTF-8

start=$(date +%s%N)
descriptor=$("$bench" --make "$count" flat)
end=$(date +%s%N)
folder=$(dirname "$descriptor")
echo "Generated dictionary, $count entries, flat index ($folder)"
printf '  made (or found made) in %.1f s\n' "$(awk -v ns=$((end - start)) 'BEGIN { print ns / 1e9 }')"
for file in "$folder"/*.dat; do
  printf '  %-20s %8.1f MiB\n' "$(basename "$file")" \
    "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { print b / 1048576 }')"
done

word=$("$bench" --words "$count" 2 | tail -1)
prefix=${word:0:1}
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "  (hyperfine is not installed: the look-ups are not timed)"
  exit 0
fi
hyperfine -N --output=pipe --warmup 3 --min-runs 10 --style none --export-csv "$work/times.csv" \
  "$tool search --exact $word $folder" "$tool search $prefix $folder" >/dev/null 2>"$work/err" ||
  { cat "$work/err" >&2; exit 1; }
hyperfine -N --output=pipe --runs 3 --style none --export-csv "$work/walk.csv" \
  "$tool search --contains $word $folder" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
median() { awk -F, -v c="$2" 'NR > 1 { cmd = $1; gsub(/^"|"$/, "", cmd);
                                       if (cmd == c) printf "%.2f", $4 * 1000 }' "$1"; }
printf '  exact %s: %s ms (%s hits)\n' "$word" \
  "$(median "$work/times.csv" "$tool search --exact $word $folder")" \
  "$("$tool" search --exact "$word" "$folder" | wc -l)"
printf '  begins with %s: %s ms (%s hits)\n' "$prefix" \
  "$(median "$work/times.csv" "$tool search $prefix $folder")" \
  "$("$tool" search "$prefix" "$folder" | wc -l)"
printf '  contains %s (loads the index, walks every title): %s ms\n' "$word" \
  "$(median "$work/walk.csv" "$tool search --contains $word $folder")"

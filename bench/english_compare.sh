#!/usr/bin/env bash
# English look-up beside today's full-text search of the same word, as whole processes (start,
# catalogue, walk, ranking, output) timed by hyperfine (-N --output=pipe, medians of
# QV_BENCH_ROUNDS rounds, 3 unless set, in turn with the order swapped), on the
# CC-CEDICT sample (when it is there) and on the generated 1,000,000-entry dictionaries of
# bench/compare.sh (flat and tree):
#
#   quelvar-dict search --english WORD DIR   against   quelvar-dict search --full-text WORD DIR
#
# The look-up is held to 1.5 times the full-text search of the same word. The generated texts'
# rare word stands in parentheses, which English look-up leaves out: it finds nothing there,
# but reads and rejects the same thousand texts, so the line still times the scan and the
# reading. A word that a quarter of the generated entries hold shows what reading and ranking
# a quarter of a million hits costs. "a", which nearly every entry holds inside a longer word
# (ranked after the whole-word hits), is recorded beside them.
#
# usage: bench/english_compare.sh [BUILDDIR]   (default build; a Release or RelWithDebInfo build)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
bench="$builddir/bin/engine_bench"
tool="$builddir/bin/quelvar-dict"
for program in "$bench" "$tool"; do
  if [ ! -x "$program" ]; then
    echo "english_compare: $program is missing; build $builddir first" >&2
    exit 2
  fi
done
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "english_compare: hyperfine is not installed (sudo apt-get install hyperfine)" >&2
  exit 2
fi
data="${QV_BENCH_DATA:-$builddir/bench-data}"
samples="${QV_SAMPLES_DIR:-$builddir/bin}"
export QV_BENCH_DATA="$data" QV_SAMPLES_DIR="$samples"

rounds="${QV_BENCH_ROUNDS:-3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Makes the generated dictionaries when they are missing (a short benchmark run does it).
"$bench" --benchmark_filter='^BM_LoadIndex/0$' --benchmark_min_time=0.01 >/dev/null 2>&1
"$bench" --benchmark_filter='^BM_LoadIndex/1$' --benchmark_min_time=0.01 >/dev/null 2>&1
rare=$("$bench" --patterns | awk -F'\t' '$1 == "full-text" { print $2 }')

# median_ms CSV COMMAND: hyperfine's median of that command, in milliseconds.
median_ms() {
  awk -F, -v c="$2" 'NR > 1 { cmd = $1; gsub(/^"|"$/, "", cmd);
                              if (cmd == c) printf "%.2f", $4 * 1000 }' "$1"
}

# median_of NUMBER...: their median.
median_of() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

compare() {  # compare TITLE FOLDER WORD LIMIT
  local title="$1" folder="$2" word="$3" limit="$4"
  if [ ! -d "$folder" ]; then
    echo "$title: $folder is absent; skipped"
    return
  fi
  local english="$tool search --english $word $folder"
  local full="$tool search --full-text $word $folder"
  # Rounds in turn, the order swapped each round, so that a machine whose load drifts (other
  # work on it) weighs on both commands alike; each command's figure is the median of its
  # rounds' medians.
  local round medians_english="" medians_full=""
  for round in $(seq "$rounds"); do
    local first="$english" second="$full"
    if [ $((round % 2)) -eq 0 ]; then first="$full"; second="$english"; fi
    # -i: a look-up without hits ends with status 1, which is no failure here.
    hyperfine -N -i --output=pipe --warmup 2 --min-runs 5 --style none \
      --export-csv "$work/times.csv" "$first" "$second" >/dev/null 2>"$work/hyperfine.err" || {
      echo "$title: hyperfine failed:"; sed 's/^/    /' "$work/hyperfine.err"; return; }
    medians_english="$medians_english $(median_ms "$work/times.csv" "$english")"
    medians_full="$medians_full $(median_ms "$work/times.csv" "$full")"
  done
  local n_english n_full t_english t_full ratio verdict
  n_english=$({ "$tool" search --english "$word" "$folder" || true; } | wc -l)
  n_full=$({ "$tool" search --full-text "$word" "$folder" || true; } | wc -l)
  t_english=$(median_of $medians_english)
  t_full=$(median_of $medians_full)
  ratio=$(awk -v a="$t_english" -v b="$t_full" 'BEGIN { printf "%.2f", a / b }')
  if [ -n "$limit" ]; then
    verdict=$(awk -v r="$ratio" -v l="$limit" 'BEGIN { print (r <= l) ? "within " l : "OVER " l }')
  else
    verdict="recorded"
  fi
  printf '%-44s english %8.2f ms (%s hits)   full text %8.2f ms (%s hits)   ratio %s  %s\n' \
    "$title '$word'" "$t_english" "$n_english" "$t_full" "$n_full" "$ratio" "$verdict"
}

echo "== English look-up against full text, whole processes (hyperfine -N --output=pipe, medians of $rounds rounds) =="
compare "CC-CEDICT sample, tree index" "$samples/dicts/cedict" computer 1.5
compare "CC-CEDICT sample, tree index" "$samples/dicts/cedict" water 1.5
compare "CC-CEDICT sample, tree index" "$samples/dicts/cedict" the 1.5
compare "CC-CEDICT sample, tree index" "$samples/dicts/cedict" a ""
compare "Generated 1,000,000 entries, flat index" "$data/1000000-flat" "$rare" 1.5
compare "Generated 1,000,000 entries, tree index" "$data/1000000-tree" "$rare" 1.5
compare "Generated 1,000,000 entries, flat index" "$data/1000000-flat" water 1.5

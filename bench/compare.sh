#!/usr/bin/env bash
# Sets our search beside the plain limits, measured in the same run:
#   title search (contains mode) against a memmem scan of the title file,
#   full-text search against grep -c -F over the content file,
# on the generated 1,000,000-entry flat dictionary and, when it is there, the CC-CEDICT
# sample. Prints the times, the hit counts and the ratios (ours / plain; 1.0 = as fast).
#
# usage: bench/compare.sh [BUILDDIR]   (default build; a Release or RelWithDebInfo build)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
bench="$builddir/bin/engine_bench"
scan="$builddir/bin/memmem_scan"
for tool in "$bench" "$scan"; do
  if [ ! -x "$tool" ]; then
    echo "compare: $tool is missing; build $builddir first" >&2
    exit 2
  fi
done
data="${QV_BENCH_DATA:-$builddir/bench-data}"
samples="${QV_SAMPLES_DIR:-$builddir/bin}"
export QV_BENCH_DATA="$data" QV_SAMPLES_DIR="$samples"

# Our search, in milliseconds per whole-dictionary search: the engine benchmark's real time.
ours_ms() {
  "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
             { t = $col["real_time"]; u = $col["time_unit"];
               if ($col["error_occurred"] == "true" || t == "") exit 1;
               f = (u == "ns") ? 1e-6 : (u == "us") ? 1e-3 : (u == "s") ? 1e3 : 1;
               printf "%.3f\t%s\n", t * f, $col["hits"] }'
}

# grep -c -F: best wall time of five runs, in milliseconds (this includes starting grep).
grep_ms() {
  local pattern="$1" file="$2" best="" count="" start end ms
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    count=$(LC_ALL=C grep -c -F -a -e "$pattern" "$file" || true)
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  awk -v us="$best" -v n="$count" 'BEGIN { printf "%.3f\t%s\n", us / 1000, n }'
}

gbk() { printf '%s' "$1" | iconv -f UTF-8 -t CP936; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }

report() {  # report WHAT OURS_BENCHMARK PLAIN_NAME PLAIN_RESULT
  local ours
  if ! ours=$(ours_ms "$2"); then
    printf '%-44s skipped (benchmark %s did not run)\n' "$1" "$2"
    return
  fi
  local ours_t=${ours%%$'\t'*} ours_n=${ours##*$'\t'}
  local plain_t=${4%%$'\t'*} plain_n=${4##*$'\t'}
  printf '%-44s ours %9.3f ms (%s hits)  %s %9.3f ms (%s)  ratio %s\n' "$1" "$ours_t" \
    "$ours_n" "$3" "$plain_t" "$plain_n" "$(ratio "$ours_t" "$plain_t")"
}

# Makes the generated dictionaries when they are missing (a short benchmark run does it).
"$bench" --benchmark_filter='^BM_LoadIndex/0$' --benchmark_min_time=0.01 >/dev/null 2>&1
flat="$data/1000000-flat"
contains=$("$bench" --patterns | awk -F'\t' '$1 == "contains" { print $2 }')
fulltext=$("$bench" --patterns | awk -F'\t' '$1 == "full-text" { print $2 }')

echo "Generated dictionary, 1,000,000 entries, flat index ($flat)"
report "  title contains '$contains'" 'BM_SearchGenerated/tree:0/mode:2' memmem \
  "$("$scan" "$flat/words_title.dat" "$(gbk "$contains")" 20)"
report "  full text '$fulltext'" 'BM_SearchGenerated/tree:0/mode:3' 'grep -c -F' \
  "$(grep_ms "$(gbk "$fulltext")" "$flat/words_content.dat")"

cedict="$samples/dicts/cedict"
if [ -f "$cedict/cedict.ini" ]; then
  echo "CC-CEDICT sample, tree index ($cedict)"
  report "  title contains '中国'" 'BM_SearchSample/mode:2' memmem \
    "$("$scan" "$cedict/cedict_title.dat" "$(gbk 中国)" 50)"
  report "  full text 'China'" 'BM_SearchSample/mode:3' 'grep -c -F' \
    "$(grep_ms China "$cedict/cedict_content.dat")"
else
  echo "CC-CEDICT sample absent below $samples (scripts/make-samples.sh makes it); skipped"
fi
echo "memmem counts occurrences, grep -c counts matching lines; our hits count entries."

# Pinyin look-up beside an exact search, as whole processes (start, catalogue, walk, output)
# timed by hyperfine, on the CC-CEDICT sample alone: the pinyin look-up is typed against, so
# it should stay within 3 times the exact search's time.
dict_tool="$builddir/bin/quelvar-dict"
if [ ! -f "$cedict/cedict.ini" ]; then
  echo "pinyin look-up: CC-CEDICT sample absent; skipped"
elif ! command -v hyperfine >/dev/null 2>&1; then
  echo "pinyin look-up: hyperfine is missing; skipped"
else
  echo "Pinyin look-up, whole process, CC-CEDICT sample (hyperfine, mean of 30 runs)"
  pinyin_csv="$(mktemp)"
  pinyin_log="$(mktemp)"
  # hyperfine's warnings about outliers go to its log, shown only when it fails.
  if ! hyperfine -N --output=pipe --warmup 3 --runs 30 --export-csv "$pinyin_csv" \
    "$dict_tool search --exact 中国 $cedict" \
    "$dict_tool search --pinyin zhongguo $cedict" \
    "$dict_tool search --pinyin zhong1guo $cedict" \
    "$dict_tool search --pinyin lv4 $cedict" >/dev/null 2>"$pinyin_log"; then
    cat "$pinyin_log" >&2
  fi
  awk -F, 'NR == 2 { base = $2 }
           NR > 1 { sub(/^.*search /, "", $1); sub(/ [^ ]*$/, "", $1);
                    printf "  %-24s %8.2f ms   ratio to the exact search %.2f\n", $1, $2 * 1000,
                           $2 / base }' "$pinyin_csv"
  rm -f "$pinyin_csv" "$pinyin_log"
fi

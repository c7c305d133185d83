#!/usr/bin/env bash
# Sets our search beside plain limits and beside a StarDict reader, measured in the same run,
# on the CC-CEDICT sample (when it is there) and on the generated 1,000,000-entry flat and
# tree dictionaries:
#
# 1. Inside one process (Google Benchmark): the title search (contains mode) against a memmem
#    scan of the title file, the full-text search against grep -c -F over the content file.
# 2. Whole processes, as a user waits for them (hyperfine -N --output=pipe, medians; through a
#    pipe because GNU grep stops at its first match when it writes to /dev/null):
#      quelvar-dict search --exact       against  sdcv -n -x -2 DIR -e WORD
#      quelvar-dict search --full-text   against  grep -c -F WORD CONTENT_FILE
#                                        and      sdcv -n -x -2 DIR '|WORD' (its full text)
#    sdcv reads a StarDict copy of the same entries that bench/stardict's stardict_export
#    writes, with a private HOME and a warm-up run, so that its offset cache exists.
#    Then 10,000 sampled headwords looked up by one batch process each:
#      quelvar-dict search --exact - DIR < WORDS   against  sdcv -x -e -2 DIR < WORDS
#    the first use of a dictionary without a key file (made then into an empty cache), and
#    the pinyin look-up beside the exact one.
# 3. The window program's start to its first composed screen with the CC-CEDICT sample selected,
#    against the same start with no dictionary (startup_bench, WinMain on the headless backend),
#    and its largest resident memory in both (GNU time, when installed).
#
# Prints the times, the hit counts and the ratios (ours / theirs; 1.0 = as fast) with the
# limit each ratio is held to. A missing tool (hyperfine, sdcv, grep) is named and its lines
# are skipped; this script installs nothing (the README's Benchmarks section says how).
#
# usage: bench/compare.sh [BUILDDIR]   (default build; a Release or RelWithDebInfo build)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
bench="$builddir/bin/engine_bench"
scan="$builddir/bin/memmem_scan"
tool="$builddir/bin/quelvar-dict"
export_tool="$builddir/bin/stardict_export"
startup="$builddir/bin/startup_bench"
for program in "$bench" "$scan" "$tool" "$export_tool" "$startup"; do
  if [ ! -x "$program" ]; then
    echo "compare: $program is missing; build $builddir first" >&2
    exit 2
  fi
done
data="${QV_BENCH_DATA:-$builddir/bench-data}"
samples="${QV_SAMPLES_DIR:-$builddir/bin}"
export QV_BENCH_DATA="$data" QV_SAMPLES_DIR="$samples"

have() { command -v "$1" >/dev/null 2>&1; }
missing() { echo "  ($1 is not installed: its lines are skipped)"; }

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
# sdcv converts its arguments from the locale's character set: a UTF-8 locale for everyone.
export LC_ALL=C.UTF-8

# The StarDict copy of a dictionary, made again when the dictionary is newer.
stardict_copy() {  # stardict_copy DESCRIPTOR NAME -> prints the data folder for sdcv -2
  local folder="$data/stardict/$2"
  if [ ! -f "$folder/dic/$2.ifo" ] || [ "$1" -nt "$folder/dic/$2.ifo" ] ||
     [ "$export_tool" -nt "$folder/dic/$2.ifo" ]; then
    rm -rf "$folder"
    "$export_tool" "$1" "$folder/dic" "$2" >/dev/null
  fi
  echo "$folder"
}

# median_ms CSV COMMAND: hyperfine's median of that command, in milliseconds.
median_ms() {
  awk -F, -v c="$2" 'NR > 1 { cmd = $1; gsub(/^"|"$/, "", cmd);
                              if (cmd == c) printf "%.2f", $4 * 1000 }' "$1"
}

# verdict RATIO LIMIT: "within" or "OVER" the limit (or "recorded" without one).
verdict() {
  if [ -z "$2" ]; then echo "recorded"; return; fi
  awk -v r="$1" -v l="$2" 'BEGIN { print (r != "-" && r <= l) ? "within " l : "OVER " l }'
}

# Makes the generated dictionaries when they are missing (a short benchmark run does it).
"$bench" --benchmark_filter='^BM_LoadIndex/0$' --benchmark_min_time=0.01 >/dev/null 2>&1
flat="$data/1000000-flat"
tree_1m=$("$bench" --make 1000000 tree)
tree_1m=$(dirname "$tree_1m")
exact=$("$bench" --patterns | awk -F'\t' '$1 == "exact" { print $2 }')
contains=$("$bench" --patterns | awk -F'\t' '$1 == "contains" { print $2 }')
fulltext=$("$bench" --patterns | awk -F'\t' '$1 == "full-text" { print $2 }')
cedict="$samples/dicts/cedict"
have_cedict=0
if [ -f "$cedict/cedict.ini" ]; then have_cedict=1; fi

echo "== Inside one process =="
echo "Generated dictionary, 1,000,000 entries, flat index ($flat)"
report "  title contains '$contains'" 'BM_SearchGenerated/tree:0/mode:2' memmem \
  "$("$scan" "$flat/words_title.dat" "$(gbk "$contains")" 20)"
report "  full text '$fulltext'" 'BM_SearchGenerated/tree:0/mode:3' 'grep -c -F' \
  "$(grep_ms "$(gbk "$fulltext")" "$flat/words_content.dat")"
if [ "$have_cedict" = 1 ]; then
  echo "CC-CEDICT sample, tree index ($cedict)"
  report "  title contains '中国'" 'BM_SearchSample/mode:2' memmem \
    "$("$scan" "$cedict/cedict_title.dat" "$(gbk 中国)" 50)"
  report "  full text 'China'" 'BM_SearchSample/mode:3' 'grep -c -F' \
    "$(grep_ms China "$cedict/cedict_content.dat")"
else
  echo "CC-CEDICT sample absent below $samples (scripts/make-samples.sh makes it); skipped"
fi
echo "memmem counts occurrences, grep -c counts matching lines; our hits count entries."

echo
echo "== Whole processes (hyperfine -N --output=pipe, medians) =="
if ! have hyperfine; then
  missing hyperfine
else
  have_sdcv=1
  have sdcv || { have_sdcv=0; missing sdcv; }
  have_grep=1
  have grep || { have_grep=0; missing grep; }
  line() {  # line WHAT OURS_MS THEIRS_NAME THEIRS_MS LIMIT HITS
    local r
    r=$(ratio "$2" "$4")
    printf '  %-9s ours %8.2f ms   %-10s %9.2f ms   ratio %5s  %-11s (%s)\n' "$1" "$2" "$3" "$4" \
      "$r" "$(verdict "$r" "$5")" "$6"
  }

  # Key indexes made on first use go to a cache of this run's own.
  export XDG_CACHE_HOME="$work/cache"
  exact_cedict=""

  whole_process() {  # whole_process TITLE FOLDER DESCRIPTOR CONTENT EXACT FULLTEXT EXACT_LIMIT
    local title="$1" folder="$2" descriptor="$3" content="$4" word="$5" text="$6" limit="$7"
    echo "$title, exact '$word', full text '$text'"
    local q_exact="$tool search --exact $word $folder"
    local q_full="$tool search --full-text $text $folder"
    local commands=("$q_exact" "$q_full")
    local sd="" s_exact="" s_full="" g_full=""
    if [ "$have_sdcv" = 1 ]; then
      sd=$(stardict_copy "$descriptor" "$(basename "$descriptor" .ini)")
      s_exact="sdcv -n -x -2 $sd -e $word"
      s_full="sdcv -n -x -2 $sd |$text"
      HOME="$work/home" sdcv -n -x -2 "$sd" -e "$word" >/dev/null 2>&1 || true  # its cache
      commands+=("$s_exact" "$s_full")
    fi
    if [ "$have_grep" = 1 ]; then
      g_full="grep -c -F $text $content"
      commands+=("$g_full")
    fi
    HOME="$work/home" hyperfine -N --output=pipe --warmup 3 --min-runs 10 --style none \
      --export-csv "$work/times.csv" "${commands[@]}" >/dev/null 2>"$work/hyperfine.err" || {
      echo "  hyperfine failed:"; sed 's/^/    /' "$work/hyperfine.err"; return; }
    # What each found, so that the lines compare the same work.
    local n_exact n_full
    n_exact=$("$tool" search --exact "$word" "$folder" | wc -l)
    n_full=$("$tool" search --full-text "$text" "$folder" | wc -l)
    local t_exact t_full
    t_exact=$(median_ms "$work/times.csv" "$q_exact")
    t_full=$(median_ms "$work/times.csv" "$q_full")
    if [ -z "$exact_cedict" ]; then
      exact_cedict="$t_exact"
    else
      local r
      r=$(ratio "$t_exact" "$exact_cedict")
      printf '  %-9s ours %8.2f ms   %-10s %9.2f ms   ratio %5s  %-11s (%s)\n' "exact" \
        "$t_exact" "CC-CEDICT" "$exact_cedict" "$r" "$(verdict "$r" 1.5)" \
        "the same look-up on the CC-CEDICT sample: the cost must not grow with the dictionary"
    fi
    if [ "$have_sdcv" = 1 ]; then
      local f_exact f_full
      f_exact=$(HOME="$work/home" sdcv -n -x -2 "$sd" -e "$word" | sed -n 's/^Found \([0-9]*\) items.*/\1/p')
      f_full=$(HOME="$work/home" sdcv -n -x -2 "$sd" "|$text" | sed -n 's/^Found \([0-9]*\) items.*/\1/p')
      line "exact" "$t_exact" "sdcv -e" "$(median_ms "$work/times.csv" "$s_exact")" \
        "$limit" "hits: ours $n_exact, sdcv ${f_exact:-0}"
      line "full text" "$t_full" "sdcv '|'" "$(median_ms "$work/times.csv" "$s_full")" \
        0.15 "hits: ours $n_full, sdcv ${f_full:-0}"
    fi
    if [ "$have_grep" = 1 ]; then
      line "full text" "$t_full" "grep -c -F" "$(median_ms "$work/times.csv" "$g_full")" \
        2.0 "grep counts $(grep -c -F "$text" "$content" || true) lines"
    fi
  }

  # batch TITLE FOLDER DESCRIPTOR WORDS LIMIT: one process looks up every word of WORDS.
  batch() {
    local title="$1" folder="$2" descriptor="$3" words="$4" limit="$5"
    local n
    n=$(wc -l <"$words")
    echo "$title, $n sampled headwords through one batch process"
    # Through a shell, for the redirection (hyperfine takes off the shell's own start).
    local ours="$tool search --exact - $folder <$words"
    local commands=("$ours")
    local sd="" theirs=""
    if [ "$have_sdcv" = 1 ]; then
      sd=$(stardict_copy "$descriptor" "$(basename "$descriptor" .ini)")
      theirs="sdcv -x -e -2 $sd <$words"
      commands+=("$theirs")
    fi
    HOME="$work/home" hyperfine --output=pipe --warmup 2 --min-runs 5 --style none \
      --export-csv "$work/batch.csv" "${commands[@]}" \
      >/dev/null 2>"$work/hyperfine.err" || {
      echo "  hyperfine failed:"; sed 's/^/    /' "$work/hyperfine.err"; return; }
    local t_ours hits
    t_ours=$(median_ms "$work/batch.csv" "$ours")
    hits=$("$tool" search --exact - "$folder" <"$words" | grep -c -v $'^\x1e$' || true)
    if [ "$have_sdcv" = 1 ]; then
      local t_theirs found
      t_theirs=$(median_ms "$work/batch.csv" "$theirs")
      found=$(HOME="$work/home" sdcv -x -e -2 "$sd" <"$words" | grep -o 'Found [1-9][0-9]* items' | wc -l)
      line "batch" "$t_ours" "sdcv stdin" "$t_theirs" "$limit" \
        "$(awk -v a="$t_ours" -v b="$t_theirs" -v n="$n" 'BEGIN { printf "%.1f us a word, sdcv %.1f", a * 1000 / n, b * 1000 / n }'); hits: ours $hits, sdcv found $found words"
    else
      printf '  batch     ours %8.2f ms   (%s hits)\n' "$t_ours" "$hits"
    fi
  }

  # first_use TITLE FOLDER EXACT: the look-up in a copy of the dictionary without its key
  # file, each run with an empty cache, against the same look-up once the cache is made.
  first_use() {
    local title="$1" folder="$2" word="$3"
    local copy="$work/first-use/$(basename "$folder")"
    rm -rf "$copy"
    mkdir -p "$copy"
    for file in "$folder"/*; do
      case "$file" in *_keys.dat|*/complete) ;; *) ln -s "$(cd "$(dirname "$file")" && pwd)/$(basename "$file")" "$copy/" ;; esac
    done
    echo "$title, first use without a key file (keys made into an empty cache)"
    XDG_CACHE_HOME="$work/first-cache" hyperfine -N --output=pipe --runs 5 --style none \
      --prepare "rm -rf $work/first-cache" --export-csv "$work/first.csv" \
      "$tool search --exact $word $copy" >/dev/null 2>"$work/hyperfine.err" || {
      echo "  hyperfine failed:"; sed 's/^/    /' "$work/hyperfine.err"; return; }
    local first
    first=$(median_ms "$work/first.csv" "$tool search --exact $word $copy")
    XDG_CACHE_HOME="$work/first-cache" hyperfine -N --output=pipe --warmup 2 --min-runs 10 \
      --style none --export-csv "$work/again.csv" "$tool search --exact $word $copy" \
      >/dev/null 2>"$work/hyperfine.err" || return
    local again size
    again=$(median_ms "$work/again.csv" "$tool search --exact $word $copy")
    size=$(du -k "$work/first-cache" | tail -1 | cut -f1)
    printf '  first use %8.2f ms, then %.2f ms from the cache (%s KiB)   recorded\n' "$first" \
      "$again" "$size"
  }

  if [ "$have_cedict" = 1 ]; then
    whole_process "CC-CEDICT sample, tree index ($cedict)" "$cedict" "$cedict/cedict.ini" \
      "$cedict/cedict_content.dat" 中国 computer 0.75
  fi
  whole_process "Generated dictionary, 1,000,000 entries, flat index ($flat)" "$flat" \
    "$flat/words.ini" "$flat/words_content.dat" "$exact" "$fulltext" 1.0
  whole_process "Generated dictionary, 1,000,000 entries, tree index ($tree_1m)" "$tree_1m" \
    "$tree_1m/words.ini" "$tree_1m/words_content.dat" "$exact" "$fulltext" 1.0

  echo
  if [ "$have_cedict" = 1 ]; then
    # Every 12th entry's title, in the order of the dump: 10,000 words.
    # (awk reads to the end, so that no writer of the pipe is cut off.)
    "$tool" dump "$cedict/cedict.ini" |
      awk -F'\t' '$2 == "E" && n++ % 12 == 0 && m < 10000 { print $NF; m++ }' >"$work/cedict-words"
    batch "CC-CEDICT sample" "$cedict" "$cedict/cedict.ini" "$work/cedict-words" 0.5
  fi
  "$bench" --words 1000000 10000 >"$work/generated-words"
  batch "Generated dictionary, 1,000,000 entries, flat index" "$flat" "$flat/words.ini" \
    "$work/generated-words" 0.5

  echo
  if [ "$have_cedict" = 1 ]; then
    first_use "CC-CEDICT sample" "$cedict" 中国
  fi
  first_use "Generated dictionary, 1,000,000 entries, flat index" "$flat" "$exact"
fi

echo
echo "== The window program's start to its first composed screen, CC-CEDICT selected against none =="
if [ "$have_cedict" = 1 ]; then
  # Whole processes: the real program on the headless backend, which ends at its first frame
  # when QV_HEADLESS_EXIT_AT_FIRST_FRAME is set, in two folders of its own (the program finds
  # its dictionaries below its own folder).
  if have hyperfine; then
    mkdir -p "$work/none" "$work/cedict/dicts" "$work/run"
    chmod 700 "$work/run"
    cp "$builddir/bin/quelvar" "$work/none/quelvar"
    cp "$builddir/bin/quelvar" "$work/cedict/quelvar"
    ln -s "$(cd "$cedict" && pwd)" "$work/cedict/dicts/cedict"
    QV_BACKEND=headless QV_HEADLESS_EXIT_AT_FIRST_FRAME=1 XDG_RUNTIME_DIR="$work/run" \
      hyperfine -N --output=pipe --warmup 3 --min-runs 20 --style none \
      --export-csv "$work/start.csv" "$work/none/quelvar" "$work/cedict/quelvar" \
      >/dev/null 2>"$work/hyperfine.err" || { sed 's/^/    /' "$work/hyperfine.err"; exit 1; }
    a=$(median_ms "$work/start.csv" "$work/none/quelvar")
    b=$(median_ms "$work/start.csv" "$work/cedict/quelvar")
    r=$(ratio "$b" "$a")
    printf '  whole process (build/bin/quelvar): none %.2f ms, CC-CEDICT %.2f ms   ratio %s  %s\n' \
      "$a" "$b" "$r" "$(verdict "$r" 1.2)"
    if [ -x /usr/bin/time ]; then
      rss() {  # the largest resident set of five starts, in KiB
        for _ in 1 2 3 4 5; do
          QV_BACKEND=headless QV_HEADLESS_EXIT_AT_FIRST_FRAME=1 XDG_RUNTIME_DIR="$work/run" \
            /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1
        done | sort -n | tail -1
      }
      printf '  resident memory: none %s KiB, CC-CEDICT %s KiB   recorded\n' \
        "$(rss "$work/none/quelvar")" "$(rss "$work/cedict/quelvar")"
    fi
  fi
  # Inside one process: WinMain started again and again by the test kit, so what a process
  # does once (loading fonts, say) is left out and the dictionary's own cost stands out.
  "$startup" --runs 40 "$cedict" | awk -F'\t' '
    $1 == "no dictionary" { a = $2 } $1 == "dictionary" { b = $2 } $1 == "ratio" { r = $2 }
    END { printf "  WinMain in one process (startup_bench): none %.2f ms, CC-CEDICT %.2f ms   ratio %.2f  recorded\n",
                 a, b, r }'
else
  echo "  CC-CEDICT sample absent; skipped"
fi

echo
# Pinyin look-up beside an exact search, as whole processes (start, catalogue, walk, output)
# timed by hyperfine, on the CC-CEDICT sample alone: the pinyin look-up is typed against, so
# through the key index "zhongguo" should stay within 1.2 times the exact search's time.
dict_tool="$tool"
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
                    r = $2 / base
                    limit = $1 == "--pinyin zhongguo" ? (r <= 1.2 ? "within 1.2" : "OVER 1.2") \
                                                      : (NR == 2 ? "" : "recorded")
                    printf "  %-24s %8.2f ms   ratio to the exact search %.2f  %s\n", $1, $2 * 1000,
                           r, limit }' "$pinyin_csv"
  rm -f "$pinyin_csv" "$pinyin_log"
fi

#!/usr/bin/env bash
# Sentence look-up beside one exact look-up, as whole processes (start, catalogue, key look-ups,
# output) timed by hyperfine (-N --output=pipe, medians), on the CC-CEDICT sample:
#
#   quelvar-dict search --sentence TEXT DIR   against   quelvar-dict search --exact 中国 DIR
#
# TEXT is 500 characters made of the sample's own headwords (two to four characters long,
# taken in a fixed pseudo-random order), so that the cut finds a word at nearly every place.
# The sentence is held to 5 times the exact look-up. Also times 自动 on pinyin and on English.
#
# usage: bench/sentence_compare.sh [BUILDDIR]   (default build; a Release or RelWithDebInfo build)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
tool="$builddir/bin/quelvar-dict"
dicts="${QV_SAMPLES_DIR:-$builddir/bin}/dicts"
if [ ! -x "$tool" ]; then
  echo "sentence_compare: $tool is missing; build $builddir first" >&2
  exit 2
fi
if ! command -v hyperfine >/dev/null 2>&1; then
  echo "sentence_compare: hyperfine is not installed (sudo apt-get install hyperfine)" >&2
  exit 2
fi
if [ ! -f "$dicts/cedict/cedict.ini" ]; then
  echo "sentence_compare: no CC-CEDICT sample in $dicts/cedict (scripts/make-samples.sh)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample's headwords of two to four characters, then 500 characters of them.
"$tool" dump "$dicts/cedict/cedict.ini" | awk -F'\t' '$2 == "E" { print $7 }' >"$work/titles"
text=$(python3 - "$work/titles" <<'PY'
import random, sys
words = [w for w in open(sys.argv[1], encoding="utf-8").read().split("\n")
         if 2 <= len(w) <= 4 and all("\u4e00" <= c <= "\u9fff" for c in w)]
random.Random(16).shuffle(words)
out = ""
for w in words:
    if len(out) + len(w) > 500:
        break
    out += w
print(out + "的" * (500 - len(out)))
PY
)
echo "sentence: ${#text} characters"

hyperfine -N -i --output=pipe --warmup 3 --min-runs 10 --style none \
  --export-csv "$work/times.csv" \
  "$tool search --exact 中国 $dicts" \
  "$tool search --sentence $text $dicts" \
  "$tool search --auto zhongguo $dicts" \
  "$tool search --auto computer $dicts" >/dev/null
awk -F, 'NR == 2 { base = $4 } NR > 1 { cmd = $1; gsub(/^"|"$/, "", cmd);
         split(cmd, part, " "); what = part[3] " " (length(part[4]) > 20 ? "(500 characters)" : part[4]);
         printf "%-32s %8.2f ms  %5.2fx the exact look-up\n", what, $4 * 1000, $4 / base }' \
  "$work/times.csv"

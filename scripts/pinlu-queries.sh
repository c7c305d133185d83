#!/usr/bin/env bash
# Prints the toneless syllables of the commonest characters with the character each should
# find first, for scripts/rank-queries.sh:
#   scripts/pinlu-queries.sh [--count N] UNIHAN_DIR
# UNIHAN_DIR holds Unihan_Readings.txt.bz2 and Unihan_Variants.txt.bz2 (Debian's unicode-data,
# /usr/share/unicode). The commonest characters are the N (default 150) with the highest sums
# of their kHanyuPinlu counts, traditional forms left out (a character whose kSimplifiedVariant
# names only others: kHanyuPinlu gives 來 the counts of 来). For each, in that order, one line:
# the toneless syllable of its commonest reading (ü as v), a TAB, and the character whose one
# reading of that syllable has the highest count of all, the word a learner typing the
# syllable most likely means.
set -euo pipefail

count=150
if [ "${1:-}" = "--count" ]; then
  count="$2"
  shift 2
fi
if [ $# -ne 1 ]; then
  echo "usage: scripts/pinlu-queries.sh [--count N] UNIHAN_DIR" >&2
  exit 2
fi
dir="$1"
for name in Unihan_Readings.txt.bz2 Unihan_Variants.txt.bz2; do
  if [ ! -f "$dir/$name" ]; then
    echo "pinlu-queries: $dir/$name is missing" >&2
    exit 2
  fi
done

{
  bzcat "$dir/Unihan_Variants.txt.bz2" | grep -P '\tkSimplifiedVariant\t' | sed 's/^/V\t/'
  bzcat "$dir/Unihan_Readings.txt.bz2" | grep -P '\tkHanyuPinlu\t' | sed 's/^/R\t/'
} | LC_ALL=C awk -F'\t' -v top="$count" '
  function toneless(r) {
    gsub(/ā|á|ǎ|à/, "a", r); gsub(/ē|é|ě|è/, "e", r); gsub(/ī|í|ǐ|ì/, "i", r)
    gsub(/ō|ó|ǒ|ò/, "o", r); gsub(/ū|ú|ǔ|ù/, "u", r); gsub(/ǖ|ǘ|ǚ|ǜ|ü/, "v", r)
    gsub(/ń|ň|ǹ/, "n", r); gsub(/ḿ/, "m", r)
    return r
  }
  $1 == "V" {
    n = split($4, forms, " "); own = 0
    for (i = 1; i <= n; i++) if (forms[i] == $2) own = 1
    if (!own) traditional[$2] = 1
    next
  }
  # kHanyuPinlu: readings with their counts, as in "hǎo(6060) hāo(142) hào(115)".
  $1 == "R" && !($2 in traditional) {
    cp = $2; n = split($4, parts, " "); sum = 0; bestc = -1
    for (i = 1; i <= n; i++) {
      p = index(parts[i], "("); r = substr(parts[i], 1, p - 1); c = substr(parts[i], p + 1) + 0
      sum += c; s = toneless(r)
      if (c > bestc) { bestc = c; main[cp] = s }
      if (!(s in target) || c > targetCount[s]) { target[s] = cp; targetCount[s] = c }
    }
    total[cp] = sum; cps[++chars] = cp
  }
  END {
    for (k = 1; k <= top && k <= chars; k++) {
      best = ""
      for (i = 1; i <= chars; i++) {
        cp = cps[i]
        if (!(cp in taken) && (best == "" || total[cp] > total[best])) best = cp
      }
      taken[best] = 1
      print main[best] "\t" target[main[best]]
    }
  }' | while IFS=$'\t' read -r syllable codepoint; do
  # U+XXXX as UTF-8, through printf in a UTF-8 locale.
  LC_ALL=C.UTF-8 printf "%s\t\\U${codepoint#U+}\n" "$syllable"
done

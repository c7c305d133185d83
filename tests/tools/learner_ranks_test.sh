#!/usr/bin/env bash
# The word a learner means comes first on the CC-CEDICT sample, ranked by the set-up's word
# frequency file: at least 90 of the 100 learner queries (tests/fixtures/learner_queries.tsv)
# bring it first; and, with Unihan's kHanyuPinlu as the other list, the toneless syllable of
# each of the 150 commonest characters brings the commonest character of that syllable first
# for at least 70% and within the first three for at least 85% of them.
#
# usage: learner_ranks_test.sh TOOL SAMPLES_DIR UNIHAN_DIR
# Exit status 77 (skipped) without the sample, the frequency file beside TOOL or, for the
# second part, the Unihan files the set-up keeps.
set -euo pipefail

tool="$1"
cedict="$2/cedict"
unihan="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"

if [ ! -f "$cedict/cedict.ini" ] || [ ! -f "$(dirname "$tool")/frequency.dat" ]; then
  echo "skipped: no CC-CEDICT sample in $cedict or no frequency.dat beside $tool (scripts/make-samples.sh)"
  exit 77
fi
"$root/scripts/rank-queries.sh" --min-first 90 "$tool" "$cedict" | tail -1

if [ ! -f "$unihan/Unihan_Readings.txt.bz2" ]; then
  echo "skipped: no Unihan files in $unihan"
  exit 77
fi
list="$(mktemp)"
trap 'rm -f "$list"' EXIT
"$root/scripts/pinlu-queries.sh" "$unihan" >"$list"
"$root/scripts/rank-queries.sh" --min-first 70 --min-three 85 "$tool" "$cedict" "$list" | tail -1

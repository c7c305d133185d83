#!/usr/bin/env bash
# Looks queries up in 自动 and says where the word each one means comes among the hits:
#   scripts/rank-queries.sh [--min-first PERCENT] [--min-three PERCENT] TOOL DICTDIR [LIST]
# TOOL is a quelvar-dict, DICTDIR the folder it searches, LIST (default
# tests/fixtures/learner_queries.tsv) one `query<TAB>word` a line (lines starting with # and
# empty ones are skipped). Prints one line per query (query, word, the word's place among the
# hits or "-", the first hit's title), then how many came first and how many within the first
# three. Ends with status 1 when fewer than the given percentages did, 2 on a usage error.
set -euo pipefail

min_first=0
min_three=0
while [ $# -gt 0 ]; do
  case "$1" in
    --min-first) min_first="$2"; shift 2 ;;
    --min-three) min_three="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/rank-queries.sh [--min-first PERCENT] [--min-three PERCENT] TOOL DICTDIR [LIST]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$1"
dicts="$2"
list_file="${3:-$root/tests/fixtures/learner_queries.tsv}"

list="$(mktemp)"
trap 'rm -f "$list"' EXIT
grep -v -e '^#' -e '^$' "$list_file" >"$list" || true
if [ ! -s "$list" ]; then
  echo "rank-queries: $list_file holds no queries" >&2
  exit 2
fi

# The batch form answers each line in turn and ends each answer with a line holding 0x1E; the
# title is the fourth tab-separated field of a hit.
cut -f1 "$list" | "$tool" search --auto - "$dicts" |
  LC_ALL=C awk -F'\t' -v list="$list" -v min_first="$min_first" -v min_three="$min_three" '
    BEGIN {
      while ((getline line < list) > 0) {
        split(line, f, "\t")
        n++; query[n] = f[1]; word[n] = f[2]
      }
      q = 1
    }
    $0 == "\036" {
      printf "%s\t%s\t%s\t%s\n", query[q], word[q], found ? found : "-", first
      if (found == 1) ones++
      if (found >= 1 && found <= 3) threes++
      q++; place = 0; first = ""; found = 0
      next
    }
    {
      place++
      if (place == 1) first = $4
      if (!found && $4 == word[q]) found = place
    }
    END {
      if (q != n + 1) {
        printf "rank-queries: %d answers for %d queries\n", q - 1, n > "/dev/stderr"
        exit 2
      }
      printf "first: %d of %d (%.0f%%); within the first three: %d of %d (%.0f%%)\n",
             ones, n, 100 * ones / n, threes, n, 100 * threes / n
      if (100 * ones < min_first * n || 100 * threes < min_three * n) exit 1
    }'

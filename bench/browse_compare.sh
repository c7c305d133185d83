#!/usr/bin/env bash
# Sets the browse window's paint of a long dictionary beside its paint of a 30-entry one, in
# the same run: the generated 1,000,000-entry flat dictionary and the CC-CEDICT sample with
# every group open, topRow on the last page each time. Prints the times and the ratios (long /
# short; 1.0 = as fast).
#
# usage: bench/browse_compare.sh [BUILDDIR]   (default build; a Release or RelWithDebInfo build)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
bench="$builddir/bin/browse_bench"
if [ ! -x "$bench" ]; then
  echo "browse_compare: $bench is missing; build $builddir first" >&2
  exit 2
fi
export QV_BENCH_DATA="${QV_BENCH_DATA:-$builddir/bench-data}"
export QV_SAMPLES_DIR="${QV_SAMPLES_DIR:-$builddir/bin}"

"$bench" --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
           { name = $col["name"]; gsub(/"/, "", name)
             if ($col["error_occurred"] == "true") { msg = $col["error_message"]; gsub(/"/, "", msg)
               printf "%-24s skipped: %s\n", name, msg; next }
             t = $col["real_time"]; u = $col["time_unit"]
             f = (u == "ns") ? 1e-3 : (u == "ms") ? 1e3 : (u == "s") ? 1e6 : 1
             us[name] = t * f; rows[name] = $col["rows"]; order[++n] = name }
           END { small = us["BM_PaintSmall"]
                 for (i = 1; i <= n; i++) { name = order[i]
                   printf "%-24s %10.1f us per paint  (%d rows)  ratio %.2f\n", name, us[name],
                          rows[name], (small > 0 ? us[name] / small : 0) } }'

#!/usr/bin/env bash
# The running program under a flood of hand-overs, as whole processes on the headless backend
# with the CC-CEDICT sample: COUNT look-ups of one word are handed to it over the
# single-instance socket by instance_client (THREADS connections at a time). After one hand-over
# of the same word (so that the dictionary's pages it reads are counted on both sides), the
# script prints the program's resident memory before and after the flood (VmRSS, the peak
# VmHWM, and RssAnon, which leaves out mapped files), how long the flood took, how long the
# program's CPU time went on growing after it (the window catching up), and how long a normal
# start beside it then takes to hand over.
#
# usage: bench/handover_flood.sh [BUILDDIR] [COUNT] [THREADS]   (default build, 500000, 8; a
#        Release or RelWithDebInfo build with the samples made)
set -euo pipefail

cd "$(dirname "$0")/.."
builddir="${1:-build}"
count="${2:-500000}"
threads="${3:-8}"
program="$builddir/bin/quelvar"
client="$builddir/bin/instance_client"
cedict="$builddir/bin/dicts/cedict"
for file in "$program" "$client"; do
  if [ ! -x "$file" ]; then
    echo "handover_flood: $file is missing; build $builddir first" >&2
    exit 2
  fi
done
if [ ! -d "$cedict" ]; then
  echo "handover_flood: the CC-CEDICT sample ($cedict) is missing; scripts/build.sh makes it" >&2
  exit 2
fi

work=$(mktemp -d)
run=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work" "$run"
}
trap cleanup EXIT
mkdir -p "$work/program/dicts"
cp "$program" "$work/program/quelvar"
ln -s "$(cd "$cedict" && pwd)" "$work/program/dicts/cedict"
export QV_BACKEND=headless XDG_RUNTIME_DIR="$run" XDG_CONFIG_HOME="$work/config" \
  XDG_CACHE_HOME="$work/cache"

kib() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$pid/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Waits until the program's CPU time has not grown for half a second; prints the seconds taken.
settle() {
  local began last now
  began=$(date +%s.%N)
  last=$(cpu_ticks)
  while sleep 0.5; do
    now=$(cpu_ticks)
    if [ "$now" = "$last" ]; then break; fi
    last=$now
  done
  echo "$(date +%s.%N) - $began - 0.5" | bc
}

"$work/program/quelvar" &
pid=$!
for _ in $(seq 400); do
  if compgen -G "$run/quelvar/w*" >/dev/null; then break; fi
  sleep 0.05
done
settle >/dev/null
# One look-up first, so that the figures compare the flood with one hand-over of the same word
# (the dictionary's pages it reads, the search worker's arena).
"$client" flood 1 1 Tobrim Quelvar 51560001 中国 >/dev/null
settle >/dev/null
before=$(kib VmRSS)
before_anon=$(kib RssAnon)

began=$(date +%s.%N)
result=$("$client" flood "$count" "$threads" Tobrim Quelvar 51560001 中国)
flooded=$(echo "$(date +%s.%N) - $began" | bc)
after_flood=$(kib VmRSS)
caught_up=$(settle)
after=$(kib VmRSS)
after_anon=$(kib RssAnon)
peak=$(kib VmHWM)

began=$(date +%s.%N)
status=0
"$work/program/quelvar" 国家 || status=$?
start=$(echo "$(date +%s.%N) - $began" | bc)

printf 'hand-overs:             %s in %.1f s (%s threads)\n' "$result" "$flooded" "$threads"
printf 'resident before:        %d KiB\n' "$before"
printf 'resident after flood:   %d KiB (%+d KiB)\n' "$after_flood" $((after_flood - before))
printf 'resident caught up:     %d KiB (%+d KiB), peak %d KiB\n' "$after" $((after - before)) \
  "$peak"
printf 'anonymous memory:       %d KiB before, %d KiB after (%+d KiB)\n' "$before_anon" \
  "$after_anon" $((after_anon - before_anon))
printf 'window caught up after: %.1f s\n' "$caught_up"
printf 'a normal start then:    status %d in %.3f s\n' "$status" "$start"

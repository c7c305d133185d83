#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each of them for a given time, several processes per target sharing one corpus.
#
#   tests/fuzz/run-fuzzers.sh [-b BUILD_DIR] [-t SECONDS] [-j PROCESSES] [-s] [TARGET...]
#
# -s skips configuring and building (for runs started side by side on one build folder).
# Targets: dict ini codepage build stardict keys english modes model frequency instance (all
# when none is named). The growing corpus and any finding (crash-*, timeout-*, oom-*) go to
# BUILD_DIR/fuzz-work/<target>/; the committed seeds in tests/fuzz/corpus/<target>/ are read,
# never written. Prints the executions of each target and exits with status 1 when a target
# found something.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
seconds=60
processes=1
skip_build=0
while getopts "b:t:j:s" option; do
  case "$option" in
    b) build="$(realpath -m "$OPTARG")" ;;
    t) seconds="$OPTARG" ;;
    j) processes="$OPTARG" ;;
    s) skip_build=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(dict ini codepage build stardict keys english modes model frequency instance)
fi

if [ "$skip_build" -eq 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_WERROR=ON \
    -DQV_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null
fi

# The targets' scratch files, removed at the end whatever happens.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quelvar-fuzz-run-XXXXXX")"
if [ -d /dev/shm ]; then
  rmdir "$scratch"
  scratch="$(mktemp -d /dev/shm/quelvar-fuzz-run-XXXXXX)"
fi
trap 'rm -rf "$scratch"' EXIT

# AddressSanitizer's default quarantine makes each process hold some 500 MB; a small one keeps
# many processes side by side from exhausting the machine's memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

# Findings of earlier runs stay where they are; only those of this run count.
started="$scratch/started"
touch "$started"
pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work/corpus"
  rm -f "$work"/log-*
  for ((i = 0; i < processes; i++)); do
    QV_FUZZ_SCRATCH="$scratch" "$build/bin/fuzz_$target" -max_total_time="$seconds" \
      -max_len=4096 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$work/" "$work/corpus" "$root/tests/fuzz/corpus/$target" \
      >"$work/log-$i" 2>&1 &
    pids+=($!)
  done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  runs=$(awk '/stat::number_of_executed_units/ {sum += $2} END {print sum + 0}' "$work"/log-*)
  findings=$(find "$work" -maxdepth 1 -newer "$started" \( -name 'crash-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  printf '%-9s %12d executions, %d finding(s)\n' "$target" "$runs" "$findings"
  if [ "$findings" -gt 0 ]; then
    status=1
    grep -h -m1 -E 'ERROR|check failed|runtime error' "$work"/log-* || true
  fi
done
exit $status

#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer too, then the fuzz
# targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

# QV_JOBS caps the parallel builds and test runs (default: every core).
jobs=${QV_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

scripts/build.sh
scripts/check-format.sh
scripts/check-includes.sh
# The sanitizer builds read the sample dictionaries, the frequency file and the handwriting
# tests' stroke data that build/ has made and fetched.
samples="$PWD/build/bin/dicts"
strokes="$PWD/build/downloads/hanzi-writer-data"
frequency="$PWD/build/bin/frequency.dat"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=address \
  -DQV_WERROR=ON -DQV_BUILD_BENCH=OFF -DQV_SAMPLES_DIR="$samples" \
  -DQV_HANDWRITING_DATA_DIR="$strokes" -DQV_FREQUENCY_FILE="$frequency" >/dev/null
cmake --build build/asan
(cd build/asan && ctest --output-on-failure -j "$jobs")

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=thread \
  -DQV_WERROR=ON -DQV_BUILD_BENCH=OFF -DQV_SAMPLES_DIR="$samples" \
  -DQV_HANDWRITING_DATA_DIR="$strokes" -DQV_FREQUENCY_FILE="$frequency" >/dev/null
cmake --build build/tsan
(cd build/tsan && ctest --output-on-failure -j "$jobs" -L threaded)

# Every fuzz target for a few seconds (clang, libFuzzer), so that they keep building and running.
tests/fuzz/run-fuzzers.sh -b build/fuzz -t 12

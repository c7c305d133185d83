#!/usr/bin/env bash
# Builds everything and starts the program on the sample dictionaries: scripts/run.sh [WORD]
# starts it looking WORD up (or hands WORD to the program already running). Without a display
# the program says so and ends with status 1; then, when a WORD was given, the word is looked
# up from the terminal instead, so the engine can be seen working anyway.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
status=0
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
build/bin/quelvar "$@" 2> >(tee "$errors" >&2) || status=$?
wait  # for tee
if [ "$status" -eq 1 ] && grep -q "no display to open" "$errors" && [ $# -gt 0 ]; then
  echo "Looking \"$1\" up from the terminal instead:"
  build/bin/quelvar-dict lookup "$1" build/bin || true
  exit 0
fi
exit "$status"

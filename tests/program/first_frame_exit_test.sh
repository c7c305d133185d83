#!/usr/bin/env bash
# With QV_HEADLESS_EXIT_AT_FIRST_FRAME set, the real program on the headless backend ends by
# itself, with status 0, once it has shown its first screen (so its start can be timed from
# outside); with a dictionary in its folder it does the same after opening it.
# usage: first_frame_exit_test.sh PATH/TO/quelvar PATH/TO/quelvar-dict
set -euo pipefail

program="$1"
tool="$2"
work="$(mktemp -d)"
run="$(mktemp -d)"
trap 'rm -rf "$work" "$run"' EXIT

cp "$program" "$work/quelvar"
export QV_BACKEND=headless XDG_RUNTIME_DIR="$run" QV_HEADLESS_EXIT_AT_FIRST_FRAME=1
for dictionary in no yes; do
  if [ "$dictionary" = yes ]; then
    printf '好\tgood\n' >"$work/words.tsv"
    "$tool" build "$work/words.tsv" "$work/dicts" >/dev/null
  fi
  status=0
  timeout 20 "$work/quelvar" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "with dictionary: $dictionary, the program ended with status $status, expected 0" >&2
    exit 1
  fi
done
echo "the program ended at its first frame, with and without a dictionary"

#!/usr/bin/env bash
# Two starts of the real program give one window: the second process finds the first one's
# window, brings it to the front and ends at once with status 0, while the first keeps running.
# Look-ups hand their word (or the request for the selection) to the running program and end
# with status 0; a bad word ends with status 2 before asking; a running program that does not
# answer gets no second window beside it: the start says so and ends with status 1. Twenty
# starts at the same moment, with or without words, leave exactly one program running.
# usage: single_instance_test.sh PATH/TO/quelvar
set -euo pipefail

program="$1"
work="$(mktemp -d)"
run="$(mktemp -d)"
first=""
many=()
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; fi
  for pid in "${many[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work" "$run"
}
trap cleanup EXIT

# A copy of its own, so the program's directory holds no dictionaries and no settings.
cp "$program" "$work/quelvar"
export QV_BACKEND=headless XDG_RUNTIME_DIR="$run"

"$work/quelvar" &
first=$!
# The first process publishes its windows once its main window exists.
for _ in $(seq 200); do
  if compgen -G "$run/quelvar/*" >/dev/null; then break; fi
  sleep 0.05
done
if ! compgen -G "$run/quelvar/*" >/dev/null; then
  echo "the first program never published its window" >&2
  exit 1
fi

status=0
timeout 20 "$work/quelvar" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the second start ended with status $status, expected 0" >&2
  exit 1
fi
if ! kill -0 "$first" 2>/dev/null; then
  echo "the first program ended when the second started" >&2
  exit 1
fi
echo "second start ended at once with status 0; the first program runs on"

expect_status() {  # expect_status STATUS ARGS...
  local want="$1" got=0
  shift
  timeout 20 "$work/quelvar" "$@" 2>"$work/err" || got=$?
  if [ "$got" -ne "$want" ]; then
    echo "quelvar $* ended with status $got, expected $want: $(cat "$work/err")" >&2
    exit 1
  fi
}
expect_status 0 中国
expect_status 0 --selection
expect_status 0 --clipboard
expect_status 2 --bogus
expect_status 2 "   "
expect_status 0 "$(head -c 10000 /dev/zero | tr '\0' a)"
if ! kill -0 "$first" 2>/dev/null; then
  echo "the first program ended after the look-ups" >&2
  exit 1
fi
echo "look-ups went to the running program; bad words were refused"

kill -STOP "$first"
began=$(date +%s)
expect_status 1 国家
if ! grep -q "does not answer" "$work/err"; then
  echo "a start beside a silent program did not say so: $(cat "$work/err")" >&2
  exit 1
fi
if [ $(( $(date +%s) - began )) -gt 10 ]; then
  echo "a start beside a silent program took more than 10 s to give up" >&2
  exit 1
fi
kill -CONT "$first"
echo "a start beside a program that does not answer said so and ended with status 1"

# A first program that crashed leaves its socket behind: a look-up start then becomes the
# program, and the next start hands over to it.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
"$work/quelvar" 中国 &
first=$!
sleep 1
kill -0 "$first" 2>/dev/null || fail_crashed=1
if [ -n "${fail_crashed:-}" ]; then
  echo "a look-up start after a crashed program did not run" >&2
  exit 1
fi
expect_status 0 国家
echo "after a crashed program a look-up start ran as the program, and the next handed over"

kill "$first"
wait "$first" 2>/dev/null || true
first=""
# A process that has ended but is not yet waited for counts as gone.
running() { [ -n "$(ps -o stat= -p "$1" 2>/dev/null | grep -v Z)" ]; }
for n in $(seq 20); do
  if [ $((n % 2)) -eq 0 ]; then "$work/quelvar" "词$n" & else "$work/quelvar" & fi
  many+=($!)
done
for _ in $(seq 600); do
  alive=0
  for pid in "${many[@]}"; do if running "$pid"; then alive=$((alive + 1)); fi; done
  if [ "$alive" -le 1 ]; then break; fi
  sleep 0.05
done
sleep 0.5
alive=0
for pid in "${many[@]}"; do if running "$pid"; then alive=$((alive + 1)); fi; done
if [ "$alive" -ne 1 ]; then
  echo "twenty simultaneous starts left $alive programs running, expected 1" >&2
  exit 1
fi
echo "twenty simultaneous starts left one program running"

#!/usr/bin/env bash
# The running program (real processes, headless backend) against what other processes of its
# user can do to it over the single-instance socket, and against special files in place of its
# settings:
# 1. 500 connections that never send are all made at once, and while they are held open, 20
#    starts each hand their word over within 2 s with status 0;
# 2. 100,000 hand-overs in a burst leave the program's anonymous memory within 8 MiB of where it
#    was before them (after a first flood of 20,000), and it goes on answering;
# 3. 8,000 hand-overs of a word GBK cannot write, each refused in the window with a message box,
#    leave the program running and answering (each box's loop took the next one and opened a
#    box inside it, until the stack overflowed);
# 4. Tobrim.ini as a FIFO, a folder or /dev/zero: the program starts, shows its first screen and
#    ends with status 0 (QV_HEADLESS_EXIT_AT_FIRST_FRAME), naming the file in one line on
#    standard error.
# usage: hand_over_limits_test.sh PATH/TO/quelvar PATH/TO/instance_client
set -euo pipefail

program="$1"
client="$2"
work="$(mktemp -d)"
run="$(mktemp -d)"
first=""
holder=""
cleanup() {
  # Each is waited for before its folder goes: it may still be writing there.
  for pid in $holder $first; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work" "$run"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A copy of its own, so the program's directory holds no dictionaries and no settings.
cp "$program" "$work/quelvar"
export QV_BACKEND=headless XDG_RUNTIME_DIR="$run" XDG_CONFIG_HOME="$work/config"
# Freed memory is reused at once, so that resident memory shows what the program keeps.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

now_ms() { date +%s%3N; }
anon_kib() { awk '$1 == "RssAnon:" {print $2}' "/proc/$first/status"; }
# Waits until the program's CPU time has stopped growing for half a second (at most 60 s).
settle() {
  local last now
  last=$(awk '{print $14 + $15}' "/proc/$first/stat")
  for _ in $(seq 120); do
    sleep 0.5
    now=$(awk '{print $14 + $15}' "/proc/$first/stat")
    if [ "$now" = "$last" ]; then return; fi
    last=$now
  done
}
# Hands WORD over with a normal start, which must end with status 0 within 2 s.
hand_over() {  # hand_over WORD WHAT
  local began status=0
  began=$(now_ms)
  timeout 20 "$work/quelvar" "$1" 2>"$work/err" || status=$?
  [ "$status" = 0 ] || fail "$2: quelvar $1 ended with status $status: $(cat "$work/err")"
  [ $(($(now_ms) - began)) -le 2000 ] || fail "$2: quelvar $1 took $(($(now_ms) - began)) ms"
}
alive() { kill -0 "$first" 2>/dev/null || fail "$1: the program has ended"; }

"$work/quelvar" 2>"$work/first-err" &
first=$!
for _ in $(seq 200); do
  if compgen -G "$run/quelvar/w*" >/dev/null; then break; fi
  sleep 0.05
done
compgen -G "$run/quelvar/w*" >/dev/null || fail "the program never published its window"

# 1. Idle connections.
mkfifo "$work/hold-in" "$work/hold-out"
"$client" hold 500 <"$work/hold-in" >"$work/hold-out" &
holder=$!
exec 3>"$work/hold-in" 4<"$work/hold-out"
read -r -t 10 -u 4 line || fail "500 idle connections could not be made within 10 s"
[ "$line" = "holding 500" ] || fail "the idle connections: $line"
for n in $(seq 20); do hand_over "词$n" "beside 500 idle connections"; done
exec 3>&- 4<&-
wait "$holder" || true
holder=""
echo "20 starts handed over within 2 s each beside 500 idle connections"

# 2. A flood, after a first one that brings the allocator's caches and pools to their size.
"$client" flood 20000 8 Tobrim Quelvar 51560001 中国 >/dev/null
settle
before=$(anon_kib)
result=$("$client" flood 100000 8 Tobrim Quelvar 51560001 中国)
[ "$result" = "taken 100000 of 100000" ] || fail "the flood: $result"
alive "after the flood"
settle
after=$(anon_kib)
[ $((after - before)) -le 8192 ] ||
  fail "100,000 hand-overs grew the program's memory from $before KiB to $after KiB"
hand_over 人民 "after the flood"
echo "100,000 hand-overs: anonymous memory $before KiB before, $after KiB after"

# 3. Refused words.
result=$("$client" flood 8000 4 Tobrim Quelvar 51560001 "中😀")
[ "$result" = "taken 8000 of 8000" ] || fail "the refused words: $result"
settle
alive "after 8,000 refused words"
hand_over 国家 "after 8,000 refused words"
alive "after the start beside the refused words"
echo "8,000 refused words left the program running and answering"
kill "$first"
wait "$first" 2>/dev/null || true
first=""
if grep -q -E 'Sanitizer|runtime error' "$work/first-err"; then
  fail "the running program's sanitizers reported: $(cat "$work/first-err")"
fi

# 4. Special files as the settings.
export QV_HEADLESS_EXIT_AT_FIRST_FRAME=1
for kind in fifo folder device; do
  rm -rf "$work/Tobrim.ini"
  case "$kind" in
    fifo) mkfifo "$work/Tobrim.ini" ;;
    folder) mkdir "$work/Tobrim.ini" ;;
    device) ln -s /dev/zero "$work/Tobrim.ini" ;;
  esac
  status=0
  timeout 20 "$work/quelvar" 2>"$work/err" || status=$?
  [ "$status" = 0 ] || fail "Tobrim.ini as a $kind: the program ended with status $status"
  [ "$(grep -c 'Tobrim.ini' "$work/err")" = 1 ] ||
    fail "Tobrim.ini as a $kind was not named in one line: $(cat "$work/err")"
done
[ -p "$work/Tobrim.ini" ] || [ -L "$work/Tobrim.ini" ] || fail "the special file was replaced"
echo "Tobrim.ini as a FIFO, a folder or /dev/zero was passed over and named"

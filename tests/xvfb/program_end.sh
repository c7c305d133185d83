# Sourced by the real-window tests.
# await_end PID: waits up to 10 s for PID, a child of the calling shell, to end, and sets
# `status` to its exit status, or to "still running" when it did not end.
await_end() {
  status="still running"
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      set +e; wait "$1"; status=$?; set -e
      return 0
    fi
    sleep 0.1
  done
}

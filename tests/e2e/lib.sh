# Shared steps of the end-to-end scripts; sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Prints the first visible window matching the xdotool search arguments,
# waiting up to 60 s for it (start-up under the sanitizers on a busy
# machine can take long).
wait_for_window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for process $1 to end and expects exit status 0; $2 says
# what was done to end it.
expect_clean_exit() {
  local pid=$1 status
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 10 s after $2"
  set +e
  wait "$pid"
  status=$?
  set -e
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
}

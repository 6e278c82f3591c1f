#!/usr/bin/env bash
# End-to-end check as a person would do it: start the program on the X
# display in $DISPLAY (ctest runs this under xvfb-run), close the welcome
# box, find the main window by its title, press Ctrl+Q, and expect the
# process to end with status 0.
#   usage: start_and_quit.sh TAVOK_BINARY [SCREENSHOT_DIR]
set -euo pipefail
tavok=$1
shots=${2:-}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Prints the first visible window matching the xdotool search arguments.
wait_for_window() {
  local id
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

shot() {
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    import -window root "$shots/$1.png"
  fi
}

"$tavok" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# The welcome box comes first; the main window is shown once it is closed.
welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
if xdotool search --onlyvisible --name '^Tavok v1\.0$' >/dev/null 2>&1; then
  fail "the main window is shown before the welcome box is closed"
fi
shot welcome
timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
xdotool key Return

main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0$') \
  || fail "no window titled \"Tavok v1.0\" after closing the welcome box"
shot main
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+q

for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after Ctrl+Q"
set +e
wait "$pid"
status=$?
set -e
trap - EXIT
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
echo "PASS: started, welcome box closed, quit with Ctrl+Q, exit status 0"

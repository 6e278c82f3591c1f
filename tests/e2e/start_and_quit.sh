#!/usr/bin/env bash
# End-to-end check as a person would do it: start the program on the X
# display in $DISPLAY (ctest runs this under xvfb-run), close the welcome
# box, find the main window by its title, press Ctrl+Q, and expect the
# process to end with status 0.
#   usage: start_and_quit.sh TAVOK_BINARY [SCREENSHOT_DIR]
set -euo pipefail
tavok=$1
shots=${2:-}

. "$(dirname "$0")/lib.sh"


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

expect_clean_exit "$pid" "Ctrl+Q"
echo "PASS: started, welcome box closed, quit with Ctrl+Q, exit status 0"

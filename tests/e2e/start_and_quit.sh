#!/usr/bin/env bash
# End-to-end check as a person would do it: start the program on the X
# display in $DISPLAY (ctest runs this under xvfb-run), close the welcome
# box, find the main window by its title, press Ctrl+Q, and expect the
# process to end with status 0.
#   usage: start_and_quit.sh TAVOK_BINARY SCREENSHOT_DIR
set -euo pipefail
tavok=$1
. "$(dirname "$0")/lib.sh"
begin_session "$2"

# While the welcome box is shown, the main window is not.
welcome_alone() {
  if xdotool search --onlyvisible --name '^Tavok v1\.0$' >/dev/null 2>&1; then
    fail "the main window is shown before the welcome box is closed"
  fi
  shot welcome root
}

step "start, close the welcome box"
start_program "$tavok" welcome_alone
[ "$(xdotool getwindowname "$main")" = "Tavok v1.0" ] \
  || fail "no window titled \"Tavok v1.0\" after closing the welcome box"
shot main root

step "Ctrl+Q"
focus_main
xdotool key ctrl+q
expect_exit 0 "Ctrl+Q"
echo "PASS: started, welcome box closed, quit with Ctrl+Q, exit status 0"

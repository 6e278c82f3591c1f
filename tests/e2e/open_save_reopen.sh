#!/usr/bin/env bash
# End-to-end check as a person would do it: open an example model through
# File, Open (typing its path into the chooser), run it, save it under a new
# name through File, Save As, open that file again, and quit without a
# question. The saved file must hold the example's model; screenshots of
# each step stay in SCREENSHOT_DIR for a look.
#   usage: open_save_reopen.sh TAVOK_BINARY EXAMPLES_DIR SCREENSHOT_DIR
set -euo pipefail
tavok=$1
examples=$2
. "$(dirname "$0")/lib.sh"
begin_session "$3"
model="$examples/smaa-iii-warehouse-site.tvk"
saved="$work/warehouse copy"   # the program adds ".tvk"

step "start"
start_program "$tavok"

step "File, Open of the example"
open_model "$model" open-chooser
shot after-open root
shot opened root

step "run it (the Execute page is on screen after opening)"
click $execute_button
wait_for_done 120
shot ran root

step "File, Save As under a new name without \".tvk\""
focus_main
xdotool key ctrl+shift+s
choose_file '^Choose a file to save as$' "$saved" save-chooser
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $saved\.tvk\$" >/dev/null \
  || fail "the title does not name the saved file"
[ -f "$saved.tvk" ] || fail "\"$saved.tvk\" was not written"
cmp -s "$model" "$saved.tvk" || fail "the saved file differs from the example it was opened from"

step "open the saved file again (nothing changed, so no question first)"
open_model "$saved.tvk" reopen-chooser
shot reopened root

step "quit: the model was just opened, so no question"
quit_saved
echo "PASS: opened, ran, saved as, reopened, quit"

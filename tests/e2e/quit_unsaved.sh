#!/usr/bin/env bash
# End-to-end check as a person would do it: quitting with unsaved changes
# asks first. An example model is opened from a scratch copy and one
# measurement is typed over without leaving the page; then
#   Ctrl+Q: "Save changes to "warehouse.tvk" before closing?" is asked; Cancel keeps the program and the edit;
#   the window's close button: asked again; closing the question with Escape
#     keeps the program;
#   the close button again, "Close without Saving": the program ends with status 0 and the file
#     is untouched.
# A second start edits the same cell, saves with Ctrl+S and quits with
# Ctrl+Q: no question, status 0, the file holds the new value.
#   usage: quit_unsaved.sh TAVOK_BINARY CLOSE_REQUEST_BINARY EXAMPLES_DIR SCREENSHOT_DIR
set -euo pipefail
tavok=$1
close_request=$2
examples=$3
. "$(dirname "$0")/lib.sh"
begin_session "$4"

original="$examples/smaa-iii-warehouse-site.tvk"
model="$work/warehouse.tvk"
cp "$original" "$model"

start_and_open() {
  step "open the model with File, Open"
  start_program "$tavok"
  open_model "$model"
}

# Types over the measurement cell (27 in the example) and stays on the page.
edit_cell() {
  step "type $1 into a measurement"
  open_tab "$tab_measurements_x"
  click $warehouse_travel_time_old_mill
  xdotool key ctrl+a type "$1"
  settle
}

not_same_file() { ! cmp -s "$1" "$2"; }

cell_text() { measurement_text $warehouse_travel_time_old_mill; }

start_and_open
[ "$(cell_text)" = 27 ] || fail "the cell does not hold the example's 27"
edit_cell 31

step "Ctrl+Q with the edit on the page on screen"
focus_main
xdotool key ctrl+q
question=$(expect_quit_question "Ctrl+Q" warehouse.tvk)
shot question root

step "answer Cancel"
focus "$question" "the question"
xdotool key alt+c
expect_dialog_gone "$question" "after Cancel"
expect_running "after Cancel to the question"
expect_no_dialog "after Cancel to the question"
[ "$(cell_text)" = 31 ] || fail "the edit is gone after Cancel"

step "the window's close button"
"$close_request" "$main"
question=$(expect_quit_question "the close button" warehouse.tvk)

step "close the question with Escape"
focus "$question" "the question"
xdotool key Escape
expect_dialog_gone "$question" "after Escape"
expect_running "after closing the question"
expect_no_dialog "after closing the question"
shot kept root

step "the close button again, answer Close without Saving"
"$close_request" "$main"
question=$(expect_quit_question "the close button" warehouse.tvk)
focus "$question" "the question"
xdotool key alt+w
expect_exit 0 "Close without Saving"
cmp -s "$original" "$model" || fail "the model file changed although nothing was saved"

start_and_open
edit_cell 31

step "Ctrl+S, then Ctrl+Q: no question"
focus_main
xdotool key ctrl+s
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $model\$" >/dev/null \
  || fail "the title does not name the saved model"
wait_until 30 "the model file does not hold the edit after Ctrl+S" not_same_file "$original" "$model"
expect_no_dialog "after Ctrl+S"
xdotool key ctrl+q
expect_exit 0 "Ctrl+Q after saving"
changes=$(diff "$original" "$model" | grep '^[<>]' || true)
[ "$changes" = "< 27
> 31" ] || fail "saving changed other lines than the edited measurement: $changes"

echo "PASS: quitting with unsaved changes asks (Ctrl+Q and close button); Cancel and Escape keep the edit, Close without Saving quits untouched; after a save no question"

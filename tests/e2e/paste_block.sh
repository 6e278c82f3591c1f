#!/usr/bin/env bash
# A performance table pasted from the clipboard as a person does it, on the
# X display in $DISPLAY (ctest runs this under xvfb-run): choose SMAA-III,
# put a 10 x 5 block (tab-separated, as spreadsheets copy) on the clipboard
# with xclip, click the first measurement cell, press Ctrl+V, answer Yes to
# "Add 7 alternatives and 2 criteria?", copy the measurement table back
# with Edit, Copy table (its cells must be the block's), fill the
# uncertainties with "10%", execute until "Done", copy the result tables,
# save with File, Save As and quit. Then tavok-batch --csv on the saved
# file must print the tables the window showed. Screenshots of each step
# (and failure.png) stay in SCREENSHOT_DIR.
#   usage: paste_block.sh TAVOK TAVOK_BATCH SCREENSHOT_DIR
set -euo pipefail
tavok=$1
batch=$2
. "$(dirname "$0")/lib.sh"
begin_session "$3"

block=""
for r in 0 1 2 3 4 5 6 7 8 9; do
  row=""
  for c in 0 1 2 3 4; do
    row+="${row:+	}$(((r * 37 + c * 11) % 50)).$((r + c))"
  done
  block+="${block:+$'\n'}$row"
done

step "starting the program"
start_program "$tavok"

step "choosing SMAA-III, going to the measurements"
act click $method_smaa_iii
next_page
next_page
next_page
next_page
shot 01-measurements-empty

step "pasting a 10 x 5 block at the first cell"
to_clipboard "$block"
click $execute_first_measurement
focus_main
xdotool key ctrl+v
question=$(wait_for_dialog) || fail "no question before the model grows"
texts=$(dialog_texts "$question")
[ "$texts" = "The pasted block has 10 rows and 5 columns; the model has 3 alternatives and 3 criteria; add 7 alternatives and 2 criteria?
The new ones get default names and settings, as on 'Select #'" ] || fail "the question reads: $texts"
shot 02-question root
focus "$question" "the question"
xdotool key alt+y
expect_dialog_gone "$question" "after Yes"
settle
shot 03-measurements-pasted

step "Edit, Copy table: the measurements are the block"
focus_main
# Alt+E opens "Edit"; T is "Copy table".
to_clipboard "(nothing copied)"
xdotool key alt+e
settle
shot 04-edit-menu root
xdotool key t
wait_until 30 "nothing on the clipboard after Edit, Copy table" clipboard_not "(nothing copied)"
timeout 20 xclip -o -selection clipboard >"$work/measurements.tsv"
cp "$work/measurements.tsv" "$shots/measurements.tsv"
# The cells without the heading row and the row names.
tail -n +2 "$work/measurements.tsv" | cut -f 2- >"$work/cells"
# The block as the window writes numbers: the shortest form ("7.0" is "7").
printf '%s\n' "$block" | awk -F'\t' -v OFS='\t' '{ for (i = 1; i <= NF; i++) $i = $i + 0 } 1' >"$work/block"
diff "$work/block" "$work/cells" >&2 || fail "the measurements copied differ from the block pasted (< block, > window)"

step "uncertainties: 10 %"
next_page
act click $uncertainty_10
next_page # "Preferences": none
next_page
shot 05-execute-before

step "executing"
click $execute_button
wait_for_done 600
shot 06-execute-done
copy_results "$work/window.tsv" "$results_row_y"

step "saving the model with File, Save As"
save_as "$work/pasted.tvk"
cp "$work/pasted.tvk" "$shots/saved.tvk"
step "quitting"
quit_saved

step "comparing tavok-batch on the saved file with the window's tables"
expect_batch_equals_window "$work/window.tsv" "$work/pasted.tvk"
echo "PASS: a 10 x 5 block pasted, the model grown, executed, saved and checked with tavok-batch"

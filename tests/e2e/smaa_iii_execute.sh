#!/usr/bin/env bash
# End-to-end run of an SMAA-III model as a person would do it, on the X
# display in $DISPLAY (ctest runs this under xvfb-run): close the welcome
# box, choose "SMAA-III", scroll the number of alternatives to 5, type
# indifference and preference thresholds and the 15 measurements, set the
# uncertainties to 20 %, press "Execute" and wait until the progress bar is
# full and the window stops changing ("Done"). The last screenshot,
# execute-done.png, shows the result tables; it must hold coloured result
# cells. Then quit (answering "Close without Saving") and expect
# status 0.
#   usage: smaa_iii_execute.sh TAVOK_BINARY SCREENSHOT_DIR
set -euo pipefail
tavok=$1
. "$(dirname "$0")/lib.sh"
begin_session "$2"

step "start"
# The window is large enough for the rank acceptability and pair-wise
# winning tables of five alternatives.
start_program "$tavok"

step "choose SMAA-III"
act click $method_smaa_iii
next_page

step "five alternatives: two steps down with the scroll wheel over the selector"
act xdotool mousemove --window "$main" $size_alternatives click 5 click 5
shot select-size
next_page # "Alternative names" as they are
next_page

step "criteria: indifference 1 and preference 3 for each of the three"
for i in 0 1 2; do
  type_at "$indifference_x" "$(criteria_row $i)" 1
  type_at "$preference_x" "$(criteria_row $i)" 3
done
settle
shot criteria
next_page

step "measurements: the first cell, then Tab through the rows"
type_at $execute_first_measurement 10
for v in 30 5 14 22 9 18 25 2 12 28 7 16 20 4; do
  xdotool key Tab type "$v"
done
xdotool key Tab
settle
shot measurements
next_page

step "uncertainties: 20 %"
act click $uncertainty_20
shot uncertainties
next_page # "Preferences": none
next_page
shot execute-before

step "Execute, wait for \"Done\""
click $execute_button
wait_for_done 240
shot execute-done

step "the result tables"
# Green (more than 50 %) and light green (more than 25 %) cells.
green=$(colour_pixels "$shots/execute-done.png" '#00FF00')
light=$(colour_pixels "$shots/execute-done.png" '#90EE90')
[ "$green" -gt 500 ] && [ "$light" -gt 500 ] \
  || fail "no coloured result cells after the run (green $green, light green $light pixels)"

step "Ctrl+Q: the model was edited, so the program asks before discarding it; Close without Saving"
focus_main
xdotool key ctrl+q
question=$(wait_for_dialog) || fail "no question before discarding the edited model"
focus "$question" "the question"
xdotool key alt+w
expect_exit 0 "answering Close without Saving"
echo "PASS: SMAA-III model of 5 alternatives executed to Done; screenshots in $shots"

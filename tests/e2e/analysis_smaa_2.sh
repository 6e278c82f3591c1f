#!/usr/bin/env bash
# A whole SMAA-2 analysis as a person does it, through the window only, on
# the X display in $DISPLAY (ctest runs this under xvfb-run): choose the
# method, keep 3 alternatives and 3 criteria, rename them, set a descending
# criterion and the criteria's scales, type measurements, fill the
# uncertainties with "10%", give no weight information, execute 10000
# iterations and the confidence factors' pass until "Done", copy the
# result tables (ranks, central weights, confidence factors, holistic
# acceptability) and save the model with File, Save As; quit. Then: the
# saved file is the model meant (analysis_smaa_2.tvk), tavok-batch on it
# prints the tables the window showed, and the file opened in a new window
# shows the same pages, gives the same tables and saves to the same bytes.
# Screenshots of each step (and failure.png) stay in SCREENSHOT_DIR.
#   usage: analysis_smaa_2.sh TAVOK TAVOK_BATCH SCREENSHOT_DIR
set -euo pipefail
tavok=$1
batch=$2
expected="$(dirname "$0")/analysis_smaa_2.tvk"
. "$(dirname "$0")/lib.sh"
begin_session "$3"

step "starting the program"
start_program "$tavok"

step "choosing SMAA-2"
act click $method_smaa_2
next_page
step "keeping 3 alternatives and 3 criteria"
next_page

step "renaming the alternatives"
type_at $first_alternative_name "Canal House"
for name in "Station Plaza" "Old Mill"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 01-names
next_page

# Each criterion's row is driven from its name entry with Tab: name, type,
# direction, scale MIN, scale MAX.
step "naming the criteria and setting their scales"
type_at "$criteria_name_x" "$(criteria_row 0)" "Rent"
xdotool key Tab Tab Down    # direction DESC
tabs 1; type_tab 10; type_tab 30
type_at "$criteria_name_x" "$(criteria_row 1)" "Floor area"
tabs 3; type_tab 300; type_tab 800
type_at "$criteria_name_x" "$(criteria_row 2)" "Condition"
tabs 3; type_tab 0; type_tab 10
settle
shot 02-criteria
next_page

step "typing measurements"
click $smaa_2_first_measurement
for row in "18 520 7" "24 450 9" "14 700 4"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 03-measurements
next_page

step "filling the uncertainties with 10 %"
act click $uncertainty_10
shot 04-uncertainties
next_page

step "leaving the weights free"
shot 05-preferences
next_page
shot 06-execute-empty

# 10000 iterations as they are; Execute is page 7.
execute_save_and_check "$work/office lease.tvk" "$expected" 7 "$results_row_y"
echo "PASS: SMAA-2 analysis typed in, executed, saved, checked with tavok-batch and opened again"

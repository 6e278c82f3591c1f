#!/usr/bin/env bash
# A whole SMAA-3 analysis as a person does it, through the window only, on
# the X display in $DISPLAY (ctest runs this under xvfb-run): choose the
# method, 5 alternatives and 3 criteria, rename the alternatives, set the
# criteria (real with uncertain proportional thresholds and a veto,
# Gaussian, discrete with uncertain absolute thresholds), type measurements,
# fill the uncertainties with "10%" and type the discrete ones, give exact
# weights, execute 10000 iterations until "Done", copy the result table and
# save the model with File, Save As; quit. Then: the saved file is the
# model meant (analysis_smaa_3.tvk), tavok-batch on it prints the table the
# window showed, and the file opened in a new window shows the same pages,
# gives the same table and saves to the same bytes. Screenshots of each
# step (and failure.png) stay in SCREENSHOT_DIR.
#   usage: analysis_smaa_3.sh TAVOK TAVOK_BATCH SCREENSHOT_DIR
set -euo pipefail
tavok=$1
batch=$2
expected="$(dirname "$0")/analysis_smaa_3.tvk"
. "$(dirname "$0")/lib.sh"
begin_session "$3"

step "starting the program"
start_program "$tavok"

step "choosing SMAA-3"
act click $method_smaa_3
next_page

step "setting 5 alternatives (3 criteria stay)"
act xdotool mousemove --window "$main" $size_alternatives click 5 click 5
shot 01-size
next_page

step "renaming the alternatives"
type_at $first_alternative_name "Vendor Alpha"
for name in "Vendor Beta" "Gamma & Co" "Delta GmbH" "Epsilon"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 02-names
next_page

# Each criterion's row is driven from its name entry with Tab.
step "setting criterion types, directions and threshold types"
type_at "$criteria_name_x" "$(criteria_row 0)" "Price"
xdotool key Tab Tab Down    # direction DESC
tabs 4; choose 3            # PROS, UNCERT
type_at "$criteria_name_x" "$(criteria_row 1)" "Quality"
xdotool key Tab; choose 2   # GAUS
type_at "$criteria_name_x" "$(criteria_row 2)" "Support hours"
xdotool key Tab; choose 1   # UNIF, discrete
tabs 5; choose 1            # ABS, UNCERT
settle
step "switching on the veto of Price"
# Name, type, direction, then two entries in each of the first two boxes.
click "$criteria_name_x" "$(criteria_row 0)"; tabs 7
act xdotool key space       # "Enable"
step "typing thresholds"
click "$criteria_name_x" "$(criteria_row 0)"; tabs 3
type_tab 2; type_tab 1; type_tab 5; type_tab 2; type_tab 20; type_tab 5   # %
click "$criteria_name_x" "$(criteria_row 1)"; tabs 3
type_tab 0.5; type_tab 1.5
click "$criteria_name_x" "$(criteria_row 2)"; tabs 3
type_tab 1; type_tab 1; type_tab 3; type_tab 1
settle
shot 03-criteria
next_page

step "typing measurements"
click $smaa_3_first_measurement
for row in "120 7.5 8" "95 6 12" "150 8.2 4" "110 7 10" "99.9 5.5 16"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 04-measurements
next_page

step "typing uncertainties (10 % of the measurements, then by hand)"
act click $uncertainty_10    # real and Gaussian columns only
# Support hours (discrete): the largest value of each interval.
i=0
for v in 9 14 6 10 20; do
  type_at "$smaa_3_support_hours_uncertainty_x" "$(uncertainty_row $i)" "$v"
  i=$((i + 1))
done
settle
shot 05-uncertainties
next_page

step "adding exact weights"
act click $add_exact_preferences
shot 06-preferences-added
type_at $first_exact_weight 0.5
xdotool key Tab ctrl+a type 0.3
xdotool key Tab ctrl+a type 0.2
settle
shot 06-preferences
next_page
shot 07-execute-empty

# 10000 iterations as they are; Execute is page 7.
execute_save_and_check "$work/vendor choice.tvk" "$expected" 7 "$results_row_y"
echo "PASS: SMAA-3 analysis typed in, executed, saved, checked with tavok-batch and opened again"

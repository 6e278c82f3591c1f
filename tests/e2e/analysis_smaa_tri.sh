#!/usr/bin/env bash
# A whole SMAA-TRI analysis as a person does it, through the window only,
# on the X display in $DISPLAY (ctest runs this under xvfb-run): choose the
# method, 5 alternatives, 3 criteria and 4 categories, rename the
# alternatives and the categories, set the criteria (real with uncertain
# thresholds, Gaussian with proportional thresholds and a veto, discrete),
# type measurements, fill the uncertainties with "5%" and type the discrete
# ones, type the three profiles and their uncertainties, give a lower and
# an upper weight bound, choose the optimistic rule and the lambda range,
# execute 10000 iterations until "Done", copy the result table and save the
# model with File, Save As; quit. Then: the saved file is the model meant
# (analysis_smaa_tri.tvk), tavok-batch on it prints the table the window
# showed, and the file opened in a new window shows the same pages, gives
# the same table and saves to the same bytes. Screenshots of each step
# (and failure.png) stay in SCREENSHOT_DIR.
#   usage: analysis_smaa_tri.sh TAVOK TAVOK_BATCH SCREENSHOT_DIR
set -euo pipefail
tavok=$1
batch=$2
expected="$(dirname "$0")/analysis_smaa_tri.tvk"
. "$(dirname "$0")/lib.sh"
begin_session "$3"

step "starting the program"
start_program "$tavok"

step "choosing SMAA-TRI"
act click $method_smaa_tri
next_page

step "setting 5 alternatives, 3 criteria and 4 categories"
act xdotool mousemove --window "$main" $size_alternatives click 5 click 5
act xdotool mousemove --window "$main" $size_categories click 5
shot 01-size
next_page

step "renaming the alternatives"
type_at $first_alternative_name "Supplier North"
for name in "Supplier South" "Baltic Trading" "Rhine Metals" "Tagus Parts"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 02-names
next_page

step "naming the categories, worst first"
type_at $first_category_name "High risk"
for name in "Elevated" "Moderate" "Low risk"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 03-categories
next_page

# Each criterion's row is driven from its name entry with Tab.
step "setting criterion types, directions and threshold types"
type_at "$criteria_name_x" "$(criteria_row 0)" "Delivery delay"
xdotool key Tab Tab Down    # direction DESC
tabs 4; choose 1            # ABS, UNCERT
type_at "$criteria_name_x" "$(criteria_row 1)" "Quality score"
xdotool key Tab; choose 2   # GAUS
tabs 5; choose 2            # PROS, DET
type_at "$criteria_name_x" "$(criteria_row 2)" "Financial rating"
xdotool key Tab; choose 1   # UNIF, discrete
settle
step "switching on the veto of Quality score"
# Name, type, direction, indifference, preference, then "Enable".
click "$criteria_name_x" "$(criteria_row 1)"; tabs 5
act xdotool key space
step "typing thresholds"
click "$criteria_name_x" "$(criteria_row 0)"; tabs 3
type_tab 1; type_tab 0.5; type_tab 3; type_tab 0.5
click "$criteria_name_x" "$(criteria_row 1)"; tabs 3
type_tab 2; type_tab 6; type_tab 25                # %
click "$criteria_name_x" "$(criteria_row 2)"; tabs 3
type_tab 0; type_tab 1
settle
shot 04-criteria
next_page

step "typing measurements"
click $smaa_tri_first_measurement
for row in "4 78 3" "9.5 85 2" "2 64 4" "6 90 1" "12 70 3"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 05-measurements
next_page

step "typing uncertainties (5 % of the measurements, then by hand)"
act click $uncertainty_5     # real and Gaussian columns only
# Financial rating (discrete): the largest value of each interval.
i=0
for v in 4 3 5 2 4; do
  type_at "$smaa_tri_financial_rating_uncertainty_x" "$(uncertainty_row $i)" "$v"
  i=$((i + 1))
done
settle
shot 06-uncertainties
next_page

step "typing the profiles, between the worst category and the next first"
click $first_profile_measurement
for row in "10 65 1" "7 75 2" "3 85 3"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 07-profiles
next_page

step "typing the profiles' uncertainties"
click $first_profile_uncertainty
for row in "0.5 2 2" "0.5 2.5 3" "0.25 2 4"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 08-profile-uncertainties
next_page

step "adding weight bounds"
act click $add_cardinal_preferences
# The upper bound first: its columns are right of the lower bound's, so
# the lower bound's button has not moved when it is clicked.
act click $add_upper_bound_2    # of Quality score
act click $add_lower_bound_1    # of Delivery delay
type_at $lower_bound_1 0.2
type_at $upper_bound_2 0.6
# Buttons that moved under the pointer stay lit in GTK 2 until the pointer
# crosses them: pass over both ("Remove") and away.
for xy in "$remove_lower_bound_1" "$remove_upper_bound_2"; do
  xdotool mousemove --window "$main" $xy
  settle
done
pointer_away
settle
shot 09-preferences
next_page
shot 10-execute-empty

step "choosing the optimistic rule and the lambda range"
choose_at $assignment_rule 1   # "Optimistic"
type_at $lambda_min 0.6
type_at $lambda_max 0.8
settle
shot 10-execute-settings
# 10000 iterations as they are; Execute is page 10.
execute_save_and_check "$work/supplier risk.tvk" "$expected" 10 "$results_row_tri_y"
echo "PASS: SMAA-TRI analysis typed in, executed, saved, checked with tavok-batch and opened again"

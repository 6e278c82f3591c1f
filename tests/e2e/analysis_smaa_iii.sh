#!/usr/bin/env bash
# A whole SMAA-III analysis as a person does it, through the window only,
# on the X display in $DISPLAY (ctest runs this under xvfb-run): choose the
# method, 4 alternatives and 4 criteria, rename the alternatives, set the
# criteria (real with uncertain thresholds, discrete with a veto, Gaussian
# with proportional thresholds, ordinal), type measurements, fill the
# uncertainties with "20%" and correct some by hand, rank the criteria,
# execute 20000 iterations until "Done", copy the result tables and save
# the model with File, Save As; quit. Then: the saved file is the model
# meant (analysis_smaa_iii.tvk), tavok-batch on it prints the tables the
# window showed, and the file opened in a new window shows the same pages,
# gives the same tables and saves to the same bytes. Screenshots of each
# step (and failure.png) stay in SCREENSHOT_DIR.
#   usage: analysis_smaa_iii.sh TAVOK TAVOK_BATCH SCREENSHOT_DIR
set -euo pipefail
tavok=$1
batch=$2
expected="$(dirname "$0")/analysis_smaa_iii.tvk"
. "$(dirname "$0")/lib.sh"
begin_session "$3"

step "starting the program"
start_program "$tavok"

step "choosing SMAA-III"
act click $method_smaa_iii
next_page

step "setting 4 alternatives and 4 criteria"
# One step down with the scroll wheel over each selector.
act xdotool mousemove --window "$main" $size_alternatives click 5
act xdotool mousemove --window "$main" $size_criteria click 5
shot 01-size
next_page

step "renaming the alternatives"
type_at $first_alternative_name "North site"
for name in "South site" "East, by the river" "West site"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 02-names
next_page

# Each criterion's row is driven from its name entry with Tab: type,
# direction, indifference, preference, veto, threshold type.
step "setting criterion types, directions and threshold types"
type_at "$criteria_name_x" "$(criteria_row 0)" "Land cost"
xdotool key Tab Tab Down   # direction DESC
tabs 4; choose 1            # ABS, UNCERT
type_at "$criteria_name_x" "$(criteria_row 1)" "Staff"
xdotool key Tab; choose 1   # UNIF, discrete
type_at "$criteria_name_x" "$(criteria_row 2)" "Travel time"
xdotool key Tab; choose 2   # GAUS
xdotool key Tab Down        # DESC
tabs 4; choose 2            # PROS, DET
type_at "$criteria_name_x" "$(criteria_row 3)" "Road access"
xdotool key Tab; choose 3   # Ordinal
settle
shot 03-criteria-types

step "switching on the veto of Staff"
act click "$veto_enable_x" "$(criteria_row 1)"
# The button, now "X", moved from under the pointer without being told it
# was left (GTK 2 keeps it lit): pass the pointer over it and away.
xdotool mousemove --window "$main" "$veto_off_x" "$(criteria_row 1)"
settle
pointer_away
settle
step "typing thresholds"
click "$criteria_name_x" "$(criteria_row 0)"; tabs 3
type_tab 2; type_tab 1; type_tab 6; type_tab 1.5   # 2 +- 1, 6 +- 1.5
click "$criteria_name_x" "$(criteria_row 1)"; tabs 3
type_tab 1; type_tab 3; type_tab 8                 # 1, 3, veto 8
click "$criteria_name_x" "$(criteria_row 2)"; tabs 3
type_tab 5; type_tab 15                            # 5 %, 15 %
settle
shot 04-criteria
next_page
shot 05-measurements-empty

step "typing measurements"
# The first cell, then Tab through the rows; the ranks of Road access are
# chosen with the arrow keys on their selectors (rows start at ranks 1-4).
click $smaa_iii_first_measurement
type_tab 40; type_tab 12; type_tab 30; xdotool key Down Tab   # rank 2
type_tab 55; type_tab 20; type_tab 22; xdotool key Up Tab     # rank 1
type_tab 35; type_tab 9; type_tab 45; xdotool key Tab         # rank 3
type_tab 48; type_tab 15; type_tab 28; xdotool key Up Up      # rank 2
settle
shot 05-measurements
next_page
shot 06-uncertainties-empty

step "typing uncertainties (20 % of the measurements, then by hand)"
act click $uncertainty_20    # real and Gaussian columns only
# Staff (discrete): the largest value of each interval.
i=0
for v in 14 23 11 17; do
  type_at "$smaa_iii_staff_uncertainty_x" "$(uncertainty_row $i)" "$v"
  i=$((i + 1))
done
# One standard deviation of Travel time by hand.
type_at "$smaa_iii_travel_time_uncertainty_x" "$(uncertainty_row 2)" 7.5
settle
shot 06-uncertainties
next_page
shot 07-preferences-empty

step "adding ordinal weight information"
act click $add_ordinal_preferences
shot 07-preferences-added
step "ranking the criteria"
# Ranks start at 1-4 and stay a permutation: a taken rank is swapped.
choose_at "$rank_x" "$(rank_row 2)" -2   # Travel time 1: (3, 2, 1, 4)
choose_at "$rank_x" "$(rank_row 0)" -1   # Land cost 2:   (2, 3, 1, 4)
choose_at "$rank_x" "$(rank_row 1)" 1    # Staff 4:       (2, 4, 1, 3)
shot 07-preferences
next_page
shot 08-execute-empty

step "choosing 20000 iterations"
choose_at $iterations 1     # "20000"
# Execute is page 7.
execute_save_and_check "$work/site choice.tvk" "$expected" 7 "$results_row_y"
echo "PASS: SMAA-III analysis typed in, executed, saved, checked with tavok-batch and opened again"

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
shots=$3
expected="$(dirname "$0")/analysis_smaa_iii.tvk"
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"

e2e_start "$tavok"

step "choosing SMAA-III"
click 60 146
settle
next_page

step "setting 4 alternatives and 4 criteria"
# One step down with the scroll wheel over each selector.
xdotool mousemove --window "$main" 295 92 click 5
settle
xdotool mousemove --window "$main" 295 131 click 5
settle
shot 01-size
next_page

step "renaming the alternatives"
type_at 300 92 "North site"
for name in "South site" "East, by the river" "West site"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 02-names
next_page

# Criteria rows: name entry at x 120, rows 39 pixels apart. Each row is
# driven from its name entry with Tab: type, direction, indifference,
# preference, veto, threshold type.
row_y() { echo $((121 + 39 * $1)); }
step "setting criterion types, directions and threshold types"
type_at 120 "$(row_y 0)" "Land cost"
xdotool key Tab Tab Down   # direction DESC
tabs 4; choose 1            # ABS, UNCERT
type_at 120 "$(row_y 1)" "Staff"
xdotool key Tab; choose 1   # UNIF, discrete
type_at 120 "$(row_y 2)" "Travel time"
xdotool key Tab; choose 2   # GAUS
xdotool key Tab Down        # DESC
tabs 4; choose 2            # PROS, DET
type_at 120 "$(row_y 3)" "Road access"
xdotool key Tab; choose 3   # Ordinal
settle
shot 03-criteria-types

step "switching on the veto of Staff"
click 775 "$(row_y 1)"      # "Enable"
settle
# The button, now "X", moved from under the pointer without being told it
# was left (GTK 2 keeps it lit): pass the pointer over it and away.
xdotool mousemove --window "$main" 809 "$(row_y 1)"
settle
xdotool mousemove --window "$main" 500 500
settle
step "typing thresholds"
click 120 "$(row_y 0)"; tabs 3
type_tab 2; type_tab 1; type_tab 6; type_tab 1.5   # 2 +- 1, 6 +- 1.5
click 120 "$(row_y 1)"; tabs 3
type_tab 1; type_tab 3; type_tab 8                 # 1, 3, veto 8
click 120 "$(row_y 2)"; tabs 3
type_tab 5; type_tab 15                            # 5 %, 15 %
settle
shot 04-criteria
next_page
shot 05-measurements-empty

step "typing measurements"
# The first cell, then Tab through the rows; the ranks of Road access are
# chosen with the arrow keys on their selectors (rows start at ranks 1-4).
click 189 221
type_tab 40; type_tab 12; type_tab 30; xdotool key Down Tab   # rank 2
type_tab 55; type_tab 20; type_tab 22; xdotool key Up Tab     # rank 1
type_tab 35; type_tab 9; type_tab 45; xdotool key Tab         # rank 3
type_tab 48; type_tab 15; type_tab 28; xdotool key Up Up      # rank 2
settle
shot 05-measurements
next_page
shot 06-uncertainties-empty

step "typing uncertainties (20 % of the measurements, then by hand)"
click 481 171               # "20%": real and Gaussian columns only
settle
# Staff (discrete): the largest value of each interval.
for cell in "239 14" "274 23" "309 11" "344 17"; do
  set -- $cell
  type_at 254 "$1" "$2"
done
type_at 326 309 7.5         # one standard deviation of Travel time by hand
settle
shot 06-uncertainties
next_page
shot 07-preferences-empty

step "adding ordinal weight information"
click 700 93                # "Add ordinal (ranking) preferences"
settle
shot 07-preferences-added
step "ranking the criteria"
# Ranks start at 1-4 and stay a permutation: a taken rank is swapped.
choose_at 455 241 -2        # Travel time 1: (3, 2, 1, 4)
choose_at 455 163 -1        # Land cost 2:   (2, 3, 1, 4)
choose_at 455 202 1         # Staff 4:       (2, 4, 1, 3)
shot 07-preferences
next_page
shot 08-execute-empty

step "choosing 20000 iterations"
choose_at 268 92 1          # "20000"
# Execute is page 7; "Copy" at y 125.
execute_save_and_check "$work/site choice.tvk" "$expected" 7 125
echo "PASS: SMAA-III analysis typed in, executed, saved, checked with tavok-batch and opened again"

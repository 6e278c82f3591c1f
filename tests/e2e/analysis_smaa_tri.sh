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
shots=$3
expected="$(dirname "$0")/analysis_smaa_tri.tvk"
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"

e2e_start "$tavok"

step "choosing SMAA-TRI"
click 60 115
settle
next_page

step "setting 5 alternatives, 3 criteria and 4 categories"
xdotool mousemove --window "$main" 295 92 click 5 click 5
settle
xdotool mousemove --window "$main" 295 170 click 5
settle
shot 01-size
next_page

step "renaming the alternatives"
type_at 300 92 "Supplier North"
for name in "Supplier South" "Baltic Trading" "Rhine Metals" "Tagus Parts"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 02-names
next_page

step "naming the categories, worst first"
type_at 300 119 "High risk"
for name in "Elevated" "Moderate" "Low risk"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 03-categories
next_page

# Criteria rows: name entry at x 120, rows 39 pixels apart; each row is
# driven from its name entry with Tab.
row_y() { echo $((121 + 39 * $1)); }
step "setting criterion types, directions and threshold types"
type_at 120 "$(row_y 0)" "Delivery delay"
xdotool key Tab Tab Down    # direction DESC
tabs 4; choose 1            # ABS, UNCERT
type_at 120 "$(row_y 1)" "Quality score"
xdotool key Tab; choose 2   # GAUS
tabs 5; choose 2            # PROS, DET
type_at 120 "$(row_y 2)" "Financial rating"
xdotool key Tab; choose 1   # UNIF, discrete
settle
step "switching on the veto of Quality score"
# Name, type, direction, indifference, preference, then "Enable".
click 120 "$(row_y 1)"; tabs 5
xdotool key space
settle
step "typing thresholds"
click 120 "$(row_y 0)"; tabs 3
type_tab 1; type_tab 0.5; type_tab 3; type_tab 0.5
click 120 "$(row_y 1)"; tabs 3
type_tab 2; type_tab 6; type_tab 25                # %
click 120 "$(row_y 2)"; tabs 3
type_tab 0; type_tab 1
settle
shot 04-criteria
next_page

step "typing measurements"
click 190 219
for row in "4 78 3" "9.5 85 2" "2 64 4" "6 90 1" "12 70 3"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 05-measurements
next_page

step "typing uncertainties (5 % of the measurements, then by hand)"
click 385 171               # "5%": real and Gaussian columns only
settle
# Financial rating (discrete): the largest value of each interval.
y=239
for v in 4 3 5 2 4; do
  type_at 407 "$y" "$v"
  y=$((y + 35))
done
settle
shot 06-uncertainties
next_page

step "typing the profiles, between the worst category and the next first"
click 164 202
for row in "10 65 1" "7 75 2" "3 85 3"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 07-profiles
next_page

step "typing the profiles' uncertainties"
click 163 239
for row in "0.5 2 2" "0.5 2.5 3" "0.25 2 4"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 08-profile-uncertainties
next_page

step "adding weight bounds"
click 385 93                # "Add cardinal (upper and lower bound) preferences"
settle
# The upper bound first: its columns are right of the lower bound's, so
# the lower bound's button has not moved when it is clicked.
click 477 171               # "Add upperbound" of Quality score
settle
click 340 134               # "Add lowerbound" of Delivery delay
settle
type_at 215 135 0.2         # lower bound of Delivery delay
type_at 436 172 0.6         # upper bound of Quality score
# Buttons that moved under the pointer stay lit in GTK 2 until the pointer
# crosses them: pass over both and away.
for xy in "326 135" "547 172"; do
  xdotool mousemove --window "$main" $xy
  settle
done
xdotool mousemove --window "$main" 500 500
settle
shot 09-preferences
next_page
shot 10-execute-empty

step "choosing the optimistic rule and the lambda range"
choose_at 205 130 1         # "Optimistic"
type_at 143 167 0.6         # "Lambda MIN"
type_at 301 167 0.8         # "Lambda MAX"
settle
shot 10-execute-settings
# 10000 iterations as they are; Execute is page 10; "Copy" at y 199.
execute_save_and_check "$work/supplier risk.tvk" "$expected" 10 199
echo "PASS: SMAA-TRI analysis typed in, executed, saved, checked with tavok-batch and opened again"

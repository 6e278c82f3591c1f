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
shots=$3
expected="$(dirname "$0")/analysis_smaa_3.tvk"
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"

e2e_start "$tavok"

step "choosing SMAA-3"
click 60 177
settle
next_page

step "setting 5 alternatives (3 criteria stay)"
xdotool mousemove --window "$main" 295 92 click 5 click 5
settle
shot 01-size
next_page

step "renaming the alternatives"
type_at 300 92 "Vendor Alpha"
for name in "Vendor Beta" "Gamma & Co" "Delta GmbH" "Epsilon"; do
  xdotool key Tab ctrl+a type "$name"
done
settle
shot 02-names
next_page

# Criteria rows: name entry at x 120, rows 39 pixels apart; each row is
# driven from its name entry with Tab.
row_y() { echo $((121 + 39 * $1)); }
step "setting criterion types, directions and threshold types"
type_at 120 "$(row_y 0)" "Price"
xdotool key Tab Tab Down    # direction DESC
tabs 4; choose 3            # PROS, UNCERT
type_at 120 "$(row_y 1)" "Quality"
xdotool key Tab; choose 2   # GAUS
type_at 120 "$(row_y 2)" "Support hours"
xdotool key Tab; choose 1   # UNIF, discrete
tabs 5; choose 1            # ABS, UNCERT
settle
step "switching on the veto of Price"
# Name, type, direction, then two entries in each of the first two boxes.
click 120 "$(row_y 0)"; tabs 7
xdotool key space           # "Enable"
settle
step "typing thresholds"
click 120 "$(row_y 0)"; tabs 3
type_tab 2; type_tab 1; type_tab 5; type_tab 2; type_tab 20; type_tab 5   # %
click 120 "$(row_y 1)"; tabs 3
type_tab 0.5; type_tab 1.5
click 120 "$(row_y 2)"; tabs 3
type_tab 1; type_tab 1; type_tab 3; type_tab 1
settle
shot 03-criteria
next_page

step "typing measurements"
click 152 219
for row in "120 7.5 8" "95 6 12" "150 8.2 4" "110 7 10" "99.9 5.5 16"; do
  for v in $row; do type_tab "$v"; done
done
settle
shot 04-measurements
next_page

step "typing uncertainties (10 % of the measurements, then by hand)"
click 431 171               # "10%": real and Gaussian columns only
settle
# Support hours (discrete): the largest value of each interval.
y=239
for v in 9 14 6 10 20; do
  type_at 295 "$y" "$v"
  y=$((y + 35))
done
settle
shot 05-uncertainties
next_page

step "adding exact weights"
click 110 93                # "Add exact preferences"
settle
shot 06-preferences-added
type_at 495 161 0.5
xdotool key Tab ctrl+a type 0.3
xdotool key Tab ctrl+a type 0.2
settle
shot 06-preferences
next_page
shot 07-execute-empty

# 10000 iterations as they are; Execute is page 7; "Copy" at y 125.
execute_save_and_check "$work/vendor choice.tvk" "$expected" 7 125
echo "PASS: SMAA-3 analysis typed in, executed, saved, checked with tavok-batch and opened again"

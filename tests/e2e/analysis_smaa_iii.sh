#!/usr/bin/env bash
# A whole SMAA-III analysis as a person does it, through the window only.
#   usage: analysis_smaa_iii.sh TAVOK TAVOK_BATCH SCREENSHOT_DIR
set -euo pipefail
tavok=$1
batch=$2
shots=$3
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

step "executing 20000 iterations"
choose_at 268 92 1          # "20000"
click 350 92                # "Execute"
wait_for_done 300
shot 08-execute-done

saved="$work/site choice.tvk"
step "saving the model with File, Save As"
save_as "$saved"
# The pages as they show the model, for comparison after opening the file.
page_tabs="263 364 453 562 660"
show_page 740               # "Execute", the page shown: the tabs take the focus
for x in $page_tabs; do
  show_page "$x"
  shot "page-$x-before"
done

step "quitting"
quit_saved
cp "$saved" "$shots/saved.tvk"

step "running tavok-batch on the saved file"
"$batch" "$saved" --csv >"$work/batch.csv" || fail "tavok-batch failed on the saved file"
"$batch" "$saved" >"$shots/batch.txt"

step "opening the saved file in a new window"
e2e_start "$tavok"
open_model "$saved"
step "comparing the pages with those before saving"
show_page 740
for x in $page_tabs; do
  show_page "$x"
  shot "page-$x-after"
  if ! cmp -s <(convert "$shots/page-$x-before.png" rgb:-) <(convert "$shots/page-$x-after.png" rgb:-); then
    compare "$shots/page-$x-before.png" "$shots/page-$x-after.png" "$shots/page-$x-difference.png" || true
    fail "the page under the tab at x $x differs after opening the saved file (page-$x-difference.png)"
  fi
done
step "saving the opened model again under another name"
again="$work/site choice again.tvk"
save_as "$again"
cmp "$saved" "$again" || fail "saving the opened model gives another file"
step "quitting"
quit_saved
echo "PASS: SMAA-III analysis typed in, executed, saved, checked with tavok-batch and opened again"

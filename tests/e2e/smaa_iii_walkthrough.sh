#!/usr/bin/env bash
# End-to-end walk through an SMAA-III model as a person would do it, on the X
# display in $DISPLAY (ctest runs this under xvfb-run): close the welcome box,
# click "SMAA-III", then press "Continue ->" until the Execute page, taking a
# screenshot of every page. Checks that every press shows a new page, that
# "Continue ->" is gone on Execute, and that the program quits with status 0.
#   usage: smaa_iii_walkthrough.sh TAVOK_BINARY SCREENSHOT_DIR
set -euo pipefail
tavok=$1
shots=$2
mkdir -p "$shots"

. "$(dirname "$0")/lib.sh"


# Lets the program redraw after an input.
settle() { sleep 0.7; }

"$tavok" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
xdotool key Return
main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0') \
  || fail "no main window after closing the welcome box"
settle
import -window "$main" "$shots/00-select-method.png"

# The "SMAA-III" radio button is the second of the three on the method page,
# below the "Select method" label (window coordinates at the default size).
xdotool mousemove --window "$main" 60 146 click 1
settle
import -window "$main" "$shots/01-smaa-iii-chosen.png"
cmp -s "$shots/00-select-method.png" "$shots/01-smaa-iii-chosen.png" \
  && fail "clicking SMAA-III changed nothing on screen"

# "Continue ->" sits at the right end of the navigation row, under the notebook;
# the window widens with the tabs, so its place is taken from the geometry.
continue_area() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  echo "$WIDTH $HEIGHT"
}
# Standard deviation of the pixels where "Continue ->" is drawn: 0 when blank.
button_ink() {
  local png=$1 w=$2 h=$3
  convert "$png" -crop "90x26+$((w - 95))+$((h - 37))" -format '%[fx:standard_deviation]' info:
}

pages=(select-size alternative-names criteria measurements uncertainties preferences execute)
previous="$shots/01-smaa-iii-chosen.png"
n=2
for page in "${pages[@]}"; do
  read -r w h < <(continue_area)
  xdotool mousemove --window "$main" $((w - 45)) $((h - 24)) click 1
  settle
  shot=$(printf '%s/%02d-%s.png' "$shots" "$n" "$page")
  import -window "$main" "$shot"
  cmp -s "$previous" "$shot" && fail "\"Continue ->\" did not leave the page before $page"
  read -r w h < <(continue_area)
  ink=$(button_ink "$shot" "$w" "$h")
  if [ "$page" = execute ]; then
    awk -v s="$ink" 'BEGIN { exit !(s < 0.01) }' || fail "\"Continue ->\" still drawn on Execute"
  else
    awk -v s="$ink" 'BEGIN { exit !(s > 0.05) }' || fail "\"Continue ->\" missing on $page"
  fi
  previous=$shot
  n=$((n + 1))
done

# Quit; walking through the pages is no change of the model, so no question.
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+q
expect_clean_exit "$pid" "Ctrl+Q"
echo "PASS: SMAA-III walked through ${#pages[@]} pages to Execute; screenshots in $shots"

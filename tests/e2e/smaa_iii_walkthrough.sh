#!/usr/bin/env bash
# End-to-end walk through an SMAA-III model as a person would do it, on the X
# display in $DISPLAY (ctest runs this under xvfb-run): close the welcome box,
# click "SMAA-III", then press "Continue ->" until the Execute page, taking a
# screenshot of every page. Checks that every press shows a new page, that
# "Continue ->" is gone on Execute, and that the program quits with status 0.
#   usage: smaa_iii_walkthrough.sh TAVOK_BINARY SCREENSHOT_DIR
set -euo pipefail
tavok=$1
. "$(dirname "$0")/lib.sh"
begin_session "$2"

# Whether "Continue ->" is drawn (the pixels of its place are not all alike)
# in screenshot $1, or its place is blank.
continue_ink_deviation() {
  convert "$1" -crop "$continue_ink" +repage -format '%[fx:standard_deviation]' info:
}
continue_shown() { awk -v s="$(continue_ink_deviation "$1")" 'BEGIN { exit !(s > 0.05) }'; }
continue_hidden() { awk -v s="$(continue_ink_deviation "$1")" 'BEGIN { exit !(s < 0.01) }'; }

step "start"
start_program "$tavok"
shot 00-select-method

step "choose SMAA-III"
act click $method_smaa_iii
shot 01-smaa-iii-chosen
same_image "$shots/00-select-method.png" "$shots/01-smaa-iii-chosen.png" \
  && fail "clicking SMAA-III changed nothing on screen"

pages=(select-size alternative-names criteria measurements uncertainties preferences execute)
previous="$shots/01-smaa-iii-chosen.png"
n=2
for page in "${pages[@]}"; do
  step "\"Continue ->\" to $page"
  next_page
  shot=$(printf '%02d-%s' "$n" "$page")
  shot "$shot"
  same_image "$previous" "$shots/$shot.png" && fail "\"Continue ->\" did not leave the page before $page"
  if [ "$page" = execute ]; then
    continue_hidden "$shots/$shot.png" || fail "\"Continue ->\" still drawn on Execute"
  else
    continue_shown "$shots/$shot.png" || fail "\"Continue ->\" missing on $page"
  fi
  previous="$shots/$shot.png"
  n=$((n + 1))
done

step "quit; walking through the pages is no change of the model, so no question"
quit_saved
echo "PASS: SMAA-III walked through ${#pages[@]} pages to Execute; screenshots in $shots"

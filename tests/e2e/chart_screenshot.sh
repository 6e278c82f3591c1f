#!/usr/bin/env bash
# End-to-end check as a person would do it: open the SMAA-TRI example
# through File, Open (typing its path into the chooser), press "Execute",
# wait for "Done", switch the result view to "Chart" and take a screenshot
# (chart.png in SCREENSHOT_DIR, to look at). The chart must show bars in
# the colours of the four categories; "Copy" must put the category
# acceptability table on the clipboard; the program then quits without a
# question.
#   usage: chart_screenshot.sh TAVOK_BINARY EXAMPLES_DIR SCREENSHOT_DIR
set -euo pipefail
tavok=$1
examples=$2
. "$(dirname "$0")/lib.sh"
begin_session "$3"
model="$examples/smaa-tri-supplier-risk.tvk"

step "start, File, Open of the example"
start_program "$tavok"
open_model "$model"

step "Execute (the Execute page is on screen after opening), wait for \"Done\""
click $execute_button
wait_for_done 120
shot ran

step "the result view's \"Chart\""
act click $results_chart_x $results_row_tri_y
shot chart
# Bars in the colours of the first and second categories (blue, orange)
# and of the legend's four swatches.
for colour in '#4363D8' '#F58231' '#3CB44B' '#E6194B'; do
  n=$(colour_pixels "$shots/chart.png" "$colour")
  [ "$n" -gt 50 ] || fail "the chart shows no $colour (only $n pixels)"
done

step "\"Copy\", then the clipboard read as another program would"
copy_results "$work/copied.txt" "$results_row_tri_y"
grep -q '^Category acceptability indices$' "$work/copied.txt" \
  || fail "the clipboard holds no result table: $(cat "$work/copied.txt")"

step "quit: the model was just opened and run, so no question"
quit_saved
echo "PASS: example run, chart shown and copied; screenshot in $shots/chart.png"

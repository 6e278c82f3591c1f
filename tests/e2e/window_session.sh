#!/usr/bin/env bash
# End-to-end check of one session as a person has it, on the X display in
# $DISPLAY (ctest runs this under xvfb-run):
#   the program started with a model on its command line, as a double click
#     on a .tvk file starts it: the title names the model;
#   "12,5" typed into a measurement: the cell holds 12.5 and, once the page
#     is left, the title marks the change;
#   SMAA-TRI chosen while the model has the ordinal criterion Road access:
#     the question names it; No keeps SMAA-III's pages;
#   the small model executed, its chart shown (chart-small.png), the view
#     back on "Tables";
#   File, Open of the 50 x 20 model over the unsaved change: "Save changes
#     to "warehouse.tvk" before closing?", Save: the file then differs from
#     the example only by 12.5 in place of 27 (the ordinal ranks kept);
#   the 50 x 20 model run at 10000 iterations while "Tables" is shown, then
#     "Chart": the bars keep their height (chart-50.png, to look at);
#   Ctrl+Q with the changed iterations: the three-way question; Cancel keeps
#     the program; Ctrl+Q again, Close without Saving: status 0 and the file
#     untouched.
#   usage: window_session.sh TAVOK_BINARY EXAMPLES_DIR MODELS_DIR SCREENSHOT_DIR
set -euo pipefail
tavok=$1
examples=$2
models=$3
. "$(dirname "$0")/lib.sh"
begin_session "$4"

small="$work/warehouse.tvk"
large="$work/fifty.tvk"
cp "$examples/smaa-iii-warehouse-site.tvk" "$small"
cp "$models/smaa-iii-50x20-long-run.tvk" "$large"

# The text of the example's "Travel time to port" cell of "Old Mill".
cell_text() { measurement_text $warehouse_travel_time_old_mill; }

# The runs of bar colour down the columns of the chart in image $1 (every
# eighth column): prints how many runs of 10 pixels or more the column with
# the most of them holds. Bars are saturated colours; the background, the grid, the
# texts and the gaps between bars are white, grey or black.
tall_bars() {
  convert "$1" -crop "$results_area" +repage -sample 12.5%x100% -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 {
      x = $1; r = $3 + 0; g = $4 + 0; b = $5 + 0
      hi = r; if (g > hi) hi = g; if (b > hi) hi = b
      lo = r; if (g < lo) lo = g; if (b < lo) lo = b
      if (hi - lo >= 40) { run[x]++ } else { if (run[x] >= 10) tall[x]++; run[x] = 0 }
    }
    END { best = 0; for (x in tall) if (tall[x] > best) best = tall[x]; print best }'
}

step "start the program with the model on its command line"
program_args=("$small")
start_program "$tavok"
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $small\$" >/dev/null \
  || fail "the title does not name the model given on the command line"
shot opened-from-command-line

step "type 12,5 into a measurement"
[ "$(cell_text)" = 27 ] || fail "the cell does not hold the example's 27"
xdotool key ctrl+a type "12,5"
xdotool key Tab
settle
shot typed-decimal-comma
[ "$(cell_text)" = 12.5 ] || fail "typing 12,5 gives \"$(cell_text)\", not 12.5"

step "choose SMAA-TRI with the ordinal criterion Road access, answer No"
open_tab "$tab_select_method_x"
# An edit of a table counts once its page is left.
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $small \* \$" >/dev/null \
  || fail "the title does not mark the change"
import -window "$main" -crop "$tab_row" +repage "$work/tabs-before.png"
click $method_smaa_tri
question=$(wait_for_dialog) || fail "no question on choosing SMAA-TRI"
texts=$(dialog_texts "$question")
[ "$texts" = "SMAA-TRI takes no ordinal criteria: 'Road access' will become UNIF, real and lose its ranks
Choose SMAA-TRI anyway? No keeps the method and the criteria as they are" ] \
  || fail "the question reads: $texts"
shot method-question root
focus "$question" "the question"
xdotool key alt+n
expect_dialog_gone "$question" "after No"
pointer_away
settle
shot method-after-no
import -window "$main" -crop "$tab_row" +repage "$work/tabs-after.png"
same_image "$work/tabs-before.png" "$work/tabs-after.png" \
  || fail "the pages changed after answering No (tabs-before.png, tabs-after.png)"
[ "$(cell_text)" = 12.5 ] || fail "the measurement changed after answering No"

step "execute the small model, its chart, back to the tables"
open_tab "$tab_execute_x"
click $execute_button
wait_for_done 300
act click "$results_chart_x" "$results_row_y"
shot chart-small
act click "$results_tables_x" "$results_row_y"

step "File, Open of the 50 x 20 model over the change: Save"
focus_main
xdotool key ctrl+o
question=$(expect_quit_question "File, Open" warehouse.tvk)
focus "$question" "the question"
xdotool key alt+s
choose_file '^Choose a file to open$' "$large" open-chooser
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $large\$" >/dev/null \
  || fail "the title does not name \"$large\" after opening it"
settle
changes=$(diff "$examples/smaa-iii-warehouse-site.tvk" "$small" | grep '^[<>]' || true)
[ "$changes" = "< 27
> 12.5" ] || fail "Save before opening changed other lines than the measurement: $changes"

step "run the 50 x 20 model at 10000 iterations while the tables are shown"
open_tab "$tab_execute_x"
choose_at $iterations -2 # "10000" from the model's 50000
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $large \* \$" >/dev/null \
  || fail "the title does not mark the change of the iterations"
act click $confidence_check
click $execute_button
wait_for_done 600
shot done-50

step "the chart of 50 alternatives"
act click "$results_chart_x" "$results_row_y"
shot chart-50
bars=$(tall_bars "$shots/chart-50.png")
[ "$bars" -ge 15 ] || fail "the chart shows $bars bars of full height (chart-50.png): squeezed into an old height?"

step "Ctrl+Q with the changed iterations: Cancel, then Close without Saving"
focus_main
xdotool key ctrl+q
question=$(expect_quit_question "Ctrl+Q" fifty.tvk)
shot quit-question root
focus "$question" "the question"
xdotool key alt+c
expect_dialog_gone "$question" "after Cancel"
expect_running "after Cancel to the question"
focus_main
xdotool key ctrl+q
question=$(expect_quit_question "Ctrl+Q again" fifty.tvk)
focus "$question" "the question"
xdotool key alt+w
expect_exit 0 "Close without Saving"
cmp -s "$models/smaa-iii-50x20-long-run.tvk" "$large" || fail "the 50 x 20 model changed although nothing was saved"

echo "PASS: opened from the command line, 12,5 taken as 12.5, SMAA-TRI refused over an ordinal criterion, saved before opening the 50 x 20 model, its chart at full height, the three-way question at quitting"

#!/usr/bin/env bash
# End-to-end check as a person would do it: cancelling a long run. A model
# of 50 alternatives and 20 criteria set to 50000 SMAA-III iterations is
# opened with File, Open, executed, and cancelled once the progress bar has
# moved. Then the Execute page must show the cancelled state: the button
# reads "Execute" again and the bar "Inactive" (both compared with the page
# before the run; the bar's text where the fill has not reached it), the bar keeps the part it had reached, the result tables
# keep the figures of the cancelled run and nothing changes any more. The
# window answers at once: the input pages, greyed during the run, can be
# edited again. Last, a measurement is edited, a second run started and
# Ctrl+Q pressed while it goes on: the question about the edit comes; Cancel
# leaves the window with the run stopped; Ctrl+Q and "Close without Saving" end it, status 0.
#   usage: cancel_run.sh TAVOK_BINARY MODEL SCREENSHOT_DIR
set -euo pipefail
tavok=$1
model=$2
. "$(dirname "$0")/lib.sh"
begin_session "$3"

bar_trough='#C4C2BD'

page() { shot "$1"; }
same_region() { # shot_a shot_b area
  convert "$shots/$1.png" -crop "$3" +repage "$shots/$1-crop.png"
  convert "$shots/$2.png" -crop "$3" +repage "$shots/$2-crop.png"
  same_image "$shots/$1-crop.png" "$shots/$2-crop.png"
}
on_bar_line() { pixels_in "$shots/$1.png" "$2" "$progress_line"; } # shot colour
fill_of() { on_bar_line "$1" "$bar_fill"; }
pixels_of() { colour_pixels "$shots/$1.png" "$2"; } # shot colour
bar_moved() { page running; [ "$(fill_of running)" -ge 4 ]; }
# After Cancel the button reads "Execute" again and the bar "Inactive". The
# bar keeps the part it had reached: when that covers the middle of the bar
# (a busy machine cancels late), its text is drawn over the fill in another
# colour, and only the button can be compared with the page before the run.
area_x() { local xy=${1#*+}; echo "${xy%%+*}"; } # the x of area WxH+X+Y
text_x=$(($(area_x "$progress_text") - $(area_x "$progress_line"))) # fill that reaches the text
bar_idle() {
  page cancelled
  same_region before cancelled "$execute_label" || return 1
  [ "$(fill_of cancelled)" -ge "$text_x" ] || same_region before cancelled "$progress_text"
}

step "open the 50 x 20 model with File, Open"
start_program "$tavok"
open_model "$model"
pointer_away
wait_for_tab "$tab_execute_x" before
[ "$(fill_of before)" -eq 0 ] && [ "$(on_bar_line before "$bar_trough")" -ge 100 ] \
  || fail "the Execute page with an empty progress bar is not shown after opening"

step "Execute, Cancel as soon as the bar moves"
click $execute_button
pointer_away
wait_until 120 "the progress bar did not move" bar_moved
same_region before running "$progress_text" && fail "the bar does not show a run in progress"
start=$(date +%s%N)
click $execute_button # "Cancel"
pointer_away

step "wait for the bar to read \"Inactive\""
wait_until 30 "the bar does not read \"Inactive\" after Cancel" bar_idle
echo "idle $(( ($(date +%s%N) - start) / 1000000 )) ms after the Cancel click" >&2

step "the page shows the cancelled run"
sleep 1.5 # time for a run that was not stopped to show it
page cancelled
fill=$(fill_of cancelled)
[ "$fill" -ge 4 ] && [ "$fill" -le 120 ] || fail "the bar is not part-filled after Cancel ($fill pixels)"
same_region before cancelled "$execute_label" || fail "the button does not read \"Execute\" after Cancel"
red=$(pixels_of cancelled '#CD5C5C')
[ "$red" -ge 20000 ] || fail "the result tables do not show the figures of the run ($red indian red pixels)"
sleep 2 # time for a change that should not come
page later
same_image "$shots/cancelled.png" "$shots/later.png" || fail "the page still changes after Cancel"

step "edit a measurement, back to the Execute page"
open_tab "$tab_measurements_x" measurements-idle
click $long_run_first_measurement # 10
xdotool key ctrl+a type 11
open_tab "$tab_execute_x"
pointer_away
settle
page back
same_region cancelled back "$results_area" && same_region cancelled back "$progress_line" \
  || fail "the figures or the bar changed after a look at another page"

step "Execute again: the measurements are greyed while it runs"
click $execute_button
pointer_away
open_tab "$tab_measurements_x" measurements-running
greyed=$(pixels_of measurements-running '#FFFFFF')
editable=$(pixels_of measurements-idle '#FFFFFF')
[ "$editable" -gt $((3 * greyed)) ] \
  || fail "the measurements are not greyed during a run, or not editable after Cancel ($greyed white pixels during the run, $editable after Cancel)"

step "Ctrl+Q during the run, answer Cancel"
focus_main
xdotool key ctrl+q
question=$(expect_quit_question "Ctrl+Q during a run" "$(basename "$model")")
focus "$question" "the question"
xdotool key alt+c
expect_dialog_gone "$question" "after Cancel"
expect_running "after Cancel to the question"

step "the run stays stopped"
open_tab "$tab_execute_x"
pointer_away
sleep 1.5 # time for a run that was not stopped to show it
page stopped
# The button reads "Execute" again (the bar's text may be under its fill by now).
same_region before stopped "$execute_label" \
  || fail "the Execute page does not show a stopped run after Cancel to the question"
sleep 2 # time for a change that should not come
page stopped-later
same_image "$shots/stopped.png" "$shots/stopped-later.png" || fail "the run goes on after Cancel to the question"

step "Ctrl+Q, answer Close without Saving"
focus_main
xdotool key ctrl+q
question=$(expect_quit_question "Ctrl+Q" "$(basename "$model")")
focus "$question" "the question"
xdotool key alt+w
expect_exit 0 "Close without Saving" 60

echo "PASS: a long run cancelled part-way shows the cancelled state and the window answers; quitting during a run asks about the edit, Cancel leaves the run stopped, Close without Saving ends with status 0"

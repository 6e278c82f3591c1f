#!/usr/bin/env bash
# End-to-end run of an SMAA-III model as a person would do it, on the X
# display in $DISPLAY (ctest runs this under xvfb-run): close the welcome
# box, enlarge the window, choose "SMAA-III", scroll the number of
# alternatives to 5, type indifference and preference thresholds and the 15
# measurements, set the uncertainties to 20 %, press "Execute" and wait until
# the progress bar is full and the window stops changing ("Done"). The last
# screenshot, execute-done.png, shows the result tables; it must hold
# coloured result cells. Then quit (answering "Yes" to discard the model)
# and expect status 0.
#   usage: smaa_iii_execute.sh TAVOK_BINARY SCREENSHOT_DIR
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
# Large enough for the rank acceptability and pair-wise winning tables of
# five alternatives; every position below is in window coordinates.
xdotool windowsize "$main" 1000 740
settle

click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
# "Continue ->" at the right end of the navigation row.
next_page() { click 955 716; settle; }
# Selects the text of the entry at (x, y) and types over it.
type_at() { click "$1" "$2"; xdotool key ctrl+a type "$3"; }

click 60 146 # "SMAA-III", the second radio button
settle
next_page
# Five alternatives: two steps down with the scroll wheel over the selector.
xdotool mousemove --window "$main" 295 92 click 5 click 5
settle
import -window "$main" "$shots/select-size.png"
next_page # "Alternative names" as they are
next_page
# Criteria: indifference 1 and preference 3 for each of the three criteria.
for y in 121 160 199; do
  type_at 503 "$y" 1
  type_at 616 "$y" 3
done
settle
import -window "$main" "$shots/criteria.png"
next_page
# Measurements: the first cell, then Tab through the rows.
type_at 162 219 10
for v in 30 5 14 22 9 18 25 2 12 28 7 16 20 4; do
  xdotool key Tab type "$v"
done
xdotool key Tab
settle
import -window "$main" "$shots/measurements.png"
next_page
click 481 171 # "20%"
settle
import -window "$main" "$shots/uncertainties.png"
next_page # "Preferences": none
next_page
import -window "$main" "$shots/execute-before.png"

click 350 92 # "Execute"
# The progress bar is full only when the run has completed. Pixels of the
# bar's fill colour along one line through it, left of the "Done" text.
fill_in_bar() {
  convert "$1" -crop 400x1+380+84 txt:- | grep -ci '#4B6983' || true
}
done_shot="$shots/execute-done.png"
previous=""
for _ in $(seq 1 120); do
  sleep 0.5
  import -window "$main" "$done_shot"
  if [ "$(fill_in_bar "$done_shot")" -ge 140 ] && [ -n "$previous" ] && cmp -s "$previous" "$done_shot"; then
    break
  fi
  cp "$done_shot" "$shots/execute-previous.png"
  previous="$shots/execute-previous.png"
done
rm -f "$shots/execute-previous.png"
[ "$(fill_in_bar "$done_shot")" -ge 140 ] || fail "the run did not complete within 60 s"

# Results: green (more than 50 %) and light green (more than 25 %) cells.
colour_count() { convert "$done_shot" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean*w*h]' info:; }
green=$(colour_count '#00FF00')
light=$(colour_count '#90EE90')
awk -v g="$green" -v l="$light" 'BEGIN { exit !(g > 500 && l > 500) }' \
  || fail "no coloured result cells after the run (green $green, light green $light pixels)"

# Quit; the model was edited, so the program asks before discarding it.
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+q
question=""
for _ in $(seq 1 50); do
  question=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | head -n1 || true)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "no question before discarding the edited model"
settle
xdotool mousemove --window "$question" 492 100 click 1 # "Yes"
expect_clean_exit "$pid" "answering Yes"
echo "PASS: SMAA-III model of 5 alternatives executed to Done; screenshots in $shots"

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
shots=$3
mkdir -p "$shots"
model="$examples/smaa-tri-supplier-risk.tvk"

. "$(dirname "$0")/lib.sh"

settle() { sleep 0.5; }
shot() { import -window "$main" "$shots/$1.png"; }
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

"$tavok" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
xdotool key Return
main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0$') || fail "no main window"
xdotool windowsize "$main" 1000 740
settle

# File, Open; the path is typed into the chooser's location entry, slowly
# (it completes folder names while one types).
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+o
choose_file '^Choose a file to open$' "$model"
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $model\$" >/dev/null \
  || fail "the title does not name the opened model"
settle

# The Execute page is on screen after opening.
click 350 92 # "Execute"
# The progress bar is full only when the run has completed: pixels of its
# fill colour along one line through it, left of the "Done" text.
fill_in_bar() { convert "$1" -crop 130x1+438+84 txt:- | grep -ci '#4B6983' || true; }
for _ in $(seq 1 120); do
  sleep 0.5
  shot ran
  [ "$(fill_in_bar "$shots/ran.png")" -ge 100 ] && break
done
[ "$(fill_in_bar "$shots/ran.png")" -ge 100 ] || fail "the run did not complete within 60 s"
settle

# The SMAA-TRI settings push the result view down to y = 199.
click 135 199 # "Chart"
sleep 1
shot chart

# Bars in the colours of the first and second categories (blue, orange)
# and of the legend's four swatches.
colour_count() {
  convert "$shots/chart.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean*w*h]' info:
}
for colour in '#4363D8' '#F58231' '#3CB44B' '#E6194B'; do
  n=$(colour_count "$colour")
  awk -v n="$n" 'BEGIN { exit !(n > 50) }' || fail "the chart shows no $colour (only $n pixels)"
done

# "Copy", then read the clipboard as another program would.
click 845 199 # "Copy"
sleep 0.5
copied=$(xclip -o -selection clipboard)
grep -q '^Category acceptability indices$' <<<"$copied" || fail "the clipboard holds no result table: $copied"

# Quit: the model was just opened and run, so no question.
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+q
expect_clean_exit "$pid" "Ctrl+Q"
echo "PASS: example run, chart shown and copied; screenshot in $shots/chart.png"

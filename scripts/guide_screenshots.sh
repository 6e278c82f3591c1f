#!/usr/bin/env bash
# Makes the screenshots of the user guide (docs/images/*.png) from the real
# program: starts tavok on a virtual display (xvfb-run), drives it with
# xdotool as a person would, with the steps of the end-to-end scripts
# (tests/e2e/lib.sh: clicks at the places named in tests/e2e/layout.sh,
# File, Open with a typed file name, Execute), and keeps each picture as a
# small palette PNG. It builds nothing: give it the built program, or it
# takes build/gui/tavok.
#   usage: scripts/guide_screenshots.sh [TAVOK_BINARY]
# Needs xvfb-run, xdotool, xclip and ImageMagick (scripts/deps.sh installs
# them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tavok=${1:-$root/build/gui/tavok}
[ -x "$tavok" ] || { echo "guide_screenshots: no program at $tavok (build it first)" >&2; exit 2; }
tavok=$(cd "$(dirname "$tavok")" && pwd)/$(basename "$tavok")
build=$(dirname "$(dirname "$tavok")")
batch=$build/tools/tavok-batch

# Without a display of our own, start one and run again inside it. The
# screen is larger than any window below; only the windows are kept.
if [ -z "${GUIDE_ON_VIRTUAL_DISPLAY:-}" ]; then
  exec env GUIDE_ON_VIRTUAL_DISPLAY=1 xvfb-run -a -n 240 -s "-screen 0 1400x1300x24" \
    bash "$root/tests/e2e/wait_display.sh" bash "$0" "$tavok"
fi

. "$root/tests/e2e/lib.sh"
# The build's quick look at the window for the waits, when it has made it.
if [ -z "${TAVOK_WINDOW_LOOK:-}" ] && [ -x "$build/tests/e2e_window_look" ]; then
  TAVOK_WINDOW_LOOK=$build/tests/e2e_window_look
fi
[ -x "$batch" ] || fail "no tavok-batch next to the program ($batch): it draws the last chart"
command -v pdftoppm >/dev/null || fail "no pdftoppm (poppler-utils): it draws the report's page"

# The steps' screenshots (failure.png on a failure) go to the build folder.
# The pictures are made in $out and replace docs/images/*.png only once all
# of them are made.
begin_session "$build/guide-screenshots"
images=$root/docs/images
out=$work/images
mkdir -p "$out"
# The models are opened from copies in the scratch folder; tavok-batch runs
# there too.
cp "$root"/examples/*.tvk "$work/"
cd "$work"

# Ends the program without a question.
stop_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# show_page X: widens the window so that every tab shows, opens the tab at X.
show_page() {
  size_window 1280 740
  open_tab "$1"
}

# picture NAME WIDTH HEIGHT: sizes the window and keeps it as docs/images/NAME.png.
picture() {
  size_window "$2" "$3"
  # The pointer off the window, so that nothing is drawn highlighted.
  xdotool mousemove 1390 1290
  settle
  import -window "$main" "$work/shot.png"
  keep "$work/shot.png" "$out/$1.png"
}

# keep FROM TO: a palette PNG with few colours (the window has flat colours).
keep() {
  convert "$1" +dither -colors 64 -define png:compression-level=9 -strip "PNG8:$2"
}

execute_and_wait() {
  click $execute_button
  wait_for_done 120
}

started=$(date +%s)

step "a new model: method and size"
start_program "$tavok"
size_window 800 400
act click $method_smaa_iii
picture 01-method 800 230
show_page "$tab_select_size_x"
# Six alternatives and five criteria: the scroll wheel over each selector.
act xdotool mousemove --window "$main" $size_alternatives click 5 click 5 click 5
act xdotool mousemove --window "$main" $size_criteria click 5 click 5
picture 02-size 800 190
stop_program

step "SMAA-III: the warehouse example"
start_program "$tavok"
open_model "$work/smaa-iii-warehouse-site.tvk"
show_page "$tab_alternative_names_x"
picture 03-names 800 380
show_page "$tab_criteria_x"
picture 04-criteria 1280 370
show_page "$tab_measurements_x"
picture 05-measurements 860 530
show_page "$tab_uncertainties_x"
picture 06-uncertainties 860 520
show_page "$tab_preferences_x"
picture 07-preferences 820 420
show_page "$tab_execute_x"
size_window 800 1160
execute_and_wait
picture 08-smaa-iii-results 800 1160
# The result view's "Chart" switch.
click $results_chart_x $results_row_y
picture 09-smaa-iii-chart 800 520
# The precision stop at its default, 1.00 points: the run ends early and
# says where.
click $results_tables_x $results_row_y
click $precision_check
execute_and_wait
picture 18-precision-stop 800 640
# "Sources...": the uncertainty by source in a window of its own, its table
# and its chart (the window's second tab, clicked by its place).
click $sources_button
sources=$(wait_for_window --all --pid "$pid" --name '^Uncertainty by source$') || fail "no window of the sources"
xdotool mousemove 1390 1290
settle "$sources"
import -window "$sources" "$work/shot.png"
keep "$work/shot.png" "$out/19-sources-table.png"
xdotool mousemove --window "$sources" 80 136 click 1
xdotool mousemove 1390 1290
settle "$sources"
import -window "$sources" "$work/shot.png"
keep "$work/shot.png" "$out/20-sources-chart.png"
stop_program

step "SMAA-3: the software vendor example"
start_program "$tavok"
open_model "$work/smaa-3-software-vendor.tvk"
show_page "$tab_execute_x"
size_window 800 510
execute_and_wait
picture 10-smaa-3-results 800 510
stop_program

step "SMAA-TRI: the supplier risk example"
start_program "$tavok"
open_model "$work/smaa-tri-supplier-risk.tvk"
show_page "$tab_select_size_x"
picture 11-tri-size 1000 230
show_page "$tab_tri_category_names_x"
picture 12-tri-categories 1000 300
show_page "$tab_tri_profiles_x"
picture 13-tri-profiles 1000 380
show_page "$tab_tri_preferences_x"
picture 14-tri-preferences 1000 340
show_page "$tab_tri_execute_x"
size_window 1000 690
execute_and_wait
picture 15-tri-results 1000 690
stop_program

step "a chart from tavok-batch"
"$batch" smaa-tri-supplier-risk.tvk --chart "$work/chart.png" >/dev/null
keep "$work/chart.png" "$out/16-batch-chart.png"

step "a page of a report from tavok-batch"
# The results page of the warehouse site's report, as a viewer shows it;
# a fixed date, so that the picture changes only with the report.
SOURCE_DATE_EPOCH=1797500000 LC_ALL=C "$batch" smaa-iii-warehouse-site.tvk --report "$work/report.pdf" >/dev/null
pdftoppm -r 80 -f 3 -l 3 -png -singlefile "$work/report.pdf" "$work/report-page"
keep "$work/report-page.png" "$out/17-report-page.png"

mkdir -p "$images"
rm -f "$images"/*.png
cp "$out"/*.png "$images/"
echo "guide_screenshots: $(ls "$images"/*.png | wc -l) images in $images ($(( $(date +%s) - started )) s)"

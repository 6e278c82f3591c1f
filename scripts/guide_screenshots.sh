#!/usr/bin/env bash
# Makes the screenshots of the user guide (docs/images/*.png) from the real
# program: starts tavok on a virtual display (xvfb-run), drives it with
# xdotool as a person would (clicks, File, Open with a typed file name,
# Execute), and keeps each picture as a small palette PNG. It builds nothing:
# give it the built program, or it takes build/gui/tavok.
#   usage: scripts/guide_screenshots.sh [TAVOK_BINARY]
# Needs xvfb-run, xdotool and ImageMagick (scripts/deps.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tavok=${1:-$root/build/gui/tavok}
[ -x "$tavok" ] || { echo "guide_screenshots: no program at $tavok (build it first)" >&2; exit 2; }
tavok=$(cd "$(dirname "$tavok")" && pwd)/$(basename "$tavok")
batch=$(dirname "$(dirname "$tavok")")/tools/tavok-batch

# Without a display of our own, start one and run again inside it. The
# screen is larger than any window below; only the windows are kept.
if [ -z "${GUIDE_ON_VIRTUAL_DISPLAY:-}" ]; then
  exec env GUIDE_ON_VIRTUAL_DISPLAY=1 xvfb-run -a -n 240 -s "-screen 0 1400x1300x24" \
    bash "$root/tests/e2e/wait_display.sh" bash "$0" "$tavok"
fi

fail() { echo "guide_screenshots: FAIL: $*" >&2; exit 1; }

# Prints the first visible window matching the xdotool search arguments,
# waiting up to 60 s for it.
wait_for_window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

[ -x "$batch" ] || fail "no tavok-batch next to the program ($batch): it draws the last chart"

images=$root/docs/images
work=$(mktemp -d)
# The pictures are made here and replace docs/images/*.png only once all of
# them are made.
out=$work/images
mkdir -p "$out"
# The open chooser starts in the working folder: the models are copied there
# so that typing a file name is enough.
cp "$root"/examples/*.tvk "$work/"
cd "$work"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

settle() { sleep "${1:-0.8}"; }

# Starts the program, closes the welcome box and sets $main.
start_tavok() {
  "$tavok" 2>/dev/null &
  pid=$!
  local welcome
  welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
  timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
  xdotool key Return
  main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0') || fail "no main window"
  xdotool windowsize "$main" 1280 740
  settle
}

stop_tavok() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# Tabs, by the x of their middle in a window 1280 pixels wide (all tabs
# show at that width); the y of the tab row. Positions here and below are
# those of the default GTK 2 theme with Debian's fonts on the virtual display.
tab_y=51
declare -A rank_tabs=([method]=65 [size]=158 [names]=262 [criteria]=364 [measurements]=453
                      [uncertainties]=563 [preferences]=660 [execute]=740)
declare -A tri_tabs=([method]=66 [size]=158 [names]=262 [categories]=396 [criteria]=491
                     [measurements]=580 [uncertainties]=689 [profiles]=781 [profile_uncertainties]=864
                     [preferences]=954 [execute]=1034)

# show_page X: widens the window, clicks the tab at X.
show_page() {
  xdotool windowsize "$main" 1280 740
  settle 0.5
  click "$1" "$tab_y"
  settle
}

# shot NAME WIDTH HEIGHT: sizes the window and keeps it as docs/images/NAME.png.
shot() {
  xdotool windowsize "$main" "$2" "$3"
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

# File, Open of a model in the working folder by typing its name.
open_model() {
  timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
  xdotool key ctrl+o
  local chooser
  chooser=$(wait_for_window --name '^Choose a file to open$') || fail "no open chooser"
  timeout 10 xdotool windowfocus --sync "$chooser" || fail "cannot focus the open chooser"
  settle 0.5
  xdotool key ctrl+l
  settle 1
  xdotool type --delay 80 "$1"
  settle 1
  xdotool key Return
  wait_for_window --all --pid "$pid" --name "^Tavok v1\\.0 .*$1\$" >/dev/null \
    || fail "the title does not name $1 after File, Open"
  settle
}

# Presses "Execute" and waits until the run is done: the progress bar is full
# and two screenshots in a row are the same.
execute_and_wait() {
  click 350 92
  local previous="" now="$work/run.png" full
  for _ in $(seq 1 240); do
    sleep 0.5
    import -window "$main" "$now"
    # Pixels of the bar's fill colour at the right end of the bar.
    full=$(convert "$now" -crop 12x1+542+84 txt:- | grep -ci '#4B6983' || true)
    if [ "$full" -ge 12 ] && [ -n "$previous" ] && cmp -s "$previous" "$now"; then
      return 0
    fi
    cp "$now" "$work/run-previous.png"
    previous="$work/run-previous.png"
  done
  fail "the run did not end within 120 s"
}

started=$(date +%s)

# --- A new model: method and size -------------------------------------------
start_tavok
xdotool windowsize "$main" 800 400
settle
click 60 146 # "SMAA-III"
settle
shot 01-method 800 230
show_page "${rank_tabs[size]}"
# Six alternatives and five criteria: the scroll wheel over each selector.
xdotool mousemove --window "$main" 295 92 click 5 click 5 click 5
xdotool mousemove --window "$main" 295 131 click 5 click 5
settle
shot 02-size 800 190
stop_tavok

# --- SMAA-III: the warehouse example ------------------------------------------
start_tavok
open_model smaa-iii-warehouse-site.tvk
show_page "${rank_tabs[names]}"
shot 03-names 800 380
show_page "${rank_tabs[criteria]}"
shot 04-criteria 1280 370
show_page "${rank_tabs[measurements]}"
shot 05-measurements 860 530
show_page "${rank_tabs[uncertainties]}"
shot 06-uncertainties 860 520
show_page "${rank_tabs[preferences]}"
shot 07-preferences 820 420
show_page "${rank_tabs[execute]}"
xdotool windowsize "$main" 800 1160
settle
execute_and_wait
shot 08-smaa-iii-results 800 1160
# The result view's "Chart" switch, left under the iterations row.
click 110 125
shot 09-smaa-iii-chart 800 470
stop_tavok

# --- SMAA-3: the software vendor example -----------------------------------
start_tavok
open_model smaa-3-software-vendor.tvk
show_page "${rank_tabs[execute]}"
xdotool windowsize "$main" 800 510
settle
execute_and_wait
shot 10-smaa-3-results 800 510
stop_tavok

# --- SMAA-TRI: the supplier risk example ------------------------------------
start_tavok
open_model smaa-tri-supplier-risk.tvk
show_page "${tri_tabs[size]}"
shot 11-tri-size 1000 230
show_page "${tri_tabs[categories]}"
shot 12-tri-categories 1000 300
show_page "${tri_tabs[profiles]}"
shot 13-tri-profiles 1000 380
show_page "${tri_tabs[preferences]}"
shot 14-tri-preferences 1000 340
show_page "${tri_tabs[execute]}"
xdotool windowsize "$main" 1000 690
settle
execute_and_wait
shot 15-tri-results 1000 690
stop_tavok

# --- A chart from tavok-batch ------------------------------------------------
"$batch" smaa-tri-supplier-risk.tvk --chart "$work/chart.png" >/dev/null
keep "$work/chart.png" "$out/16-batch-chart.png"

mkdir -p "$images"
rm -f "$images"/*.png
cp "$out"/*.png "$images/"
echo "guide_screenshots: $(ls "$images"/*.png | wc -l) images in $images ($(( $(date +%s) - started )) s)"

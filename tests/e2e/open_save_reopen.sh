#!/usr/bin/env bash
# End-to-end check as a person would do it: open an example model through
# File, Open (typing its path into the chooser), run it, save it under a new
# name through File, Save As, open that file again, and quit without a
# question. The saved file must hold the example's model; screenshots of
# each step stay in SCREENSHOT_DIR for a look.
#   usage: open_save_reopen.sh TAVOK_BINARY EXAMPLES_DIR SCREENSHOT_DIR
set -euo pipefail
tavok=$1
examples=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
model="$examples/smaa-iii-warehouse-site.tvk"
saved="$work/warehouse copy"   # the program adds ".tvk"

. "$(dirname "$0")/lib.sh"

settle() { sleep 0.5; }
shot() { import -window root "$shots/$1.png"; }

"$tavok" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
xdotool key Return
main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0$') || fail "no main window"
xdotool windowsize "$main" 1000 740
settle

# File, Open.
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+o
choose_file '^Choose a file to open$' "$model" open-chooser
sleep 2
shot after-open
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $model\$" >/dev/null \
  || fail "the title does not name the opened model"
settle
shot opened

# Run it: the Execute page is on screen after opening.
xdotool mousemove --window "$main" 350 92 click 1
sleep 8
shot ran

# File, Save As under a new name without ".tvk".
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+shift+s
choose_file '^Choose a file to save as$' "$saved" save-chooser
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $saved\.tvk\$" >/dev/null \
  || fail "the title does not name the saved file"
[ -f "$saved.tvk" ] || fail "\"$saved.tvk\" was not written"
cmp -s "$model" "$saved.tvk" || fail "the saved file differs from the example it was opened from"

# Open the saved file again (nothing changed, so no question first).
xdotool key ctrl+o
choose_file '^Choose a file to open$' "$saved.tvk" reopen-chooser
sleep 1
wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $saved\.tvk\$" >/dev/null \
  || fail "the title does not name the reopened file"
shot reopened

# Quit: the model was just opened, so no question.
timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
xdotool key ctrl+q
expect_clean_exit "$pid" "Ctrl+Q"
rm -rf "$work"
echo "PASS: opened, ran, saved as, reopened, quit"

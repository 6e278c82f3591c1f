# The steps every end-to-end script (tests/e2e/*.sh) and
# scripts/guide_screenshots.sh share; sourced, not run. The places in the
# window come from layout.sh.
#
#   begin_session SHOTS       the screenshot folder, a scratch folder $work
#                             and the exit trap (below)
#   step "what is done now"   a failure names the last step and keeps the
#                             screen as SHOTS/failure.png
#   start_program PROGRAM     starts it, closes the welcome box; sets $pid
#                             and $main, the main window sized to window_size
#   settle, act, shot         wait until the window is still, do something
#                             and wait for its effect, keep a screenshot
#   expect_exit STATUS WHAT   the program ends with STATUS
#
# Every wait is for an effect (a window, a title, a screenshot that stops
# changing, a text on the clipboard) with a generous limit, never for a
# fixed time: the machine may be busy with other builds.

. "$(dirname "${BASH_SOURCE[0]}")/layout.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

# ---- waiting

# Runs COMMAND... every 0.1 s until it succeeds; after LIMIT seconds fails
# with "WHAT".
wait_until() {
  local limit=$1 what=$2 end
  shift 2
  end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what (waited $limit s)"
    sleep 0.1
  done
}

# Prints the first visible window matching the xdotool search arguments,
# waiting up to 2 minutes for it (a start under valgrind or the sanitizers
# on a busy machine can take long).
wait_for_window() {
  local id end=$((SECONDS + 120))
  while :; do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Whether window $1 is on screen.
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_gone() { ! is_viewable "$1"; }

# Waits until the display answers (it may still be starting, or resetting
# after the previous program left).
wait_for_display() { wait_until 30 "the display $DISPLAY does not answer" xdpyinfo >/dev/null 2>&1; }

focus() { timeout 30 xdotool windowfocus --sync "$1" || fail "cannot focus $2"; }
focus_main() { focus "$main" "the main window"; }

# ---- the session

pid=""
main=""
program_args=() # given to the program after its name by start_program
step_count=0
current_step="starting"

# begin_session SHOTS: SHOTS is emptied of earlier screenshots; $work is a
# scratch folder. On any exit, a failure (non-zero status, `fail`, or a
# command that failed under set -e) prints the step and keeps the screen
# as SHOTS/failure.png; the program, if still running, is ended; $work goes.
begin_session() {
  shots=$1
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  work=$(mktemp -d)
  trap '_end_session $?' EXIT
}

_end_session() {
  local status=$1
  if [ "$status" -ne 0 ]; then
    echo "FAILED at step $step_count: $current_step" >&2
    import -window root "$shots/failure.png" 2>/dev/null \
      && echo "screenshot: $shots/failure.png" >&2
  fi
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}

step() {
  step_count=$((step_count + 1))
  current_step=$*
  echo "step $step_count: $*" >&2
}

# start_program PROGRAM [ON_WELCOME]: starts PROGRAM, waits for the welcome
# box and runs ON_WELCOME (a command, given the box's id) while it is shown,
# closes it with Return, finds the main window ($main) and sizes it to
# window_size. A model given on the command line (program_args) comes
# without the welcome box. Entry cursors do not blink, so a window that has finished
# redrawing gives the same screenshot twice.
start_program() {
  printf 'gtk-cursor-blink = 0\n' >"$work/gtkrc"
  wait_for_display
  # The recently used files that opening and saving add to go to the
  # scratch folder, not into the list of the user who runs the checks.
  mkdir -p "$work/data"
  GTK2_RC_FILES="$work/gtkrc" XDG_DATA_HOME="$work/data" "$1" "${program_args[@]}" &
  pid=$!
  if [ ${#program_args[@]} -eq 0 ]; then
    local welcome
    welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
    if [ -n "${2:-}" ]; then "$2" "$welcome"; fi
    focus "$welcome" "the welcome box"
    xdotool key Return
  fi
  main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0') \
    || fail "no main window after closing the welcome box"
  size_window $window_size
  # Laid out at that size: "Continue ->" is drawn in its place (a model
  # given on the command line opens on the Execute page, without it).
  if [ ${#program_args[@]} -eq 0 ]; then
    wait_until 60 "\"Continue ->\" is not drawn after sizing the window" continue_drawn
  fi
}

# size_window WIDTH HEIGHT: sizes the main window and waits until it has
# that width and at least that height (the toolkit keeps a window as high
# as its contents need), then until it is still.
size_window() {
  xdotool windowsize "$main" "$1" "$2"
  wait_until 30 "the window does not take the size $1 x $2" has_size "$1" "$2"
  settle
}
has_size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -ge "$2" ]
}

# Whether "Continue ->" is drawn: its place holds more than the face colour
# of the window and its buttons in the default theme.
background='#DCDAD5'
continue_drawn() {
  local size=${continue_ink%%+*}
  [ "$(window_pixels "$continue_ink" "$background")" -lt $((${size%x*} * ${size#*x})) ]
}

# expect_exit STATUS WHAT [LIMIT]: waits up to LIMIT s (default 30) for the
# program to end after WHAT and expects exit status STATUS.
expect_exit() {
  local limit=${3:-30} status
  wait_until "$limit" "still running after $2" is_ended
  set +e
  wait "$pid"
  status=$?
  set -e
  pid=""
  [ "$status" -eq "$1" ] || fail "exit status $status after $2, expected $1"
}
is_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Fails if the program has ended.
expect_running() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"; }

# Ctrl+Q on a saved model: no question, exit status 0.
quit_saved() {
  focus_main
  xdotool key ctrl+q
  expect_exit 0 "Ctrl+Q on a saved model"
}

# ---- screenshots

# Looks at the pixels of a window (by default the main window): with the
# build's small helper e2e_window_look, its path in $TAVOK_WINDOW_LOOK, in a
# few milliseconds; else through ImageMagick.
# window_sum [WINDOW]: the window's size and a checksum of its pixels.
window_sum() {
  if [ -n "${TAVOK_WINDOW_LOOK:-}" ]; then
    "$TAVOK_WINDOW_LOOK" "${1:-$main}" 2>/dev/null || echo gone
  else
    import -window "${1:-$main}" rgb:- 2>/dev/null | md5sum
  fi
}
# window_pixels AREA COLOUR: how many pixels of COLOUR (#RRGGBB) the area
# (WxH+X+Y) of the main window holds.
window_pixels() {
  if [ -n "${TAVOK_WINDOW_LOOK:-}" ]; then
    "$TAVOK_WINDOW_LOOK" "$main" "$1" "$2" 2>/dev/null || echo 0
  else
    import -window "$main" -crop "$1" txt:- 2>/dev/null | grep -ci "$2" || true
  fi
}

# settle [WINDOW]: waits until the window (by default the main window) has
# handled what was sent to it: it stays the same for four looks in a row
# 0.1 s apart (a look through ImageMagick takes longer). The build's helper
# does the looking in one process.
settle() {
  local window=${1:-$main}
  if [ -n "${TAVOK_WINDOW_LOOK:-}" ]; then
    local status=0
    "$TAVOK_WINDOW_LOOK" --settle "$window" 60 >/dev/null 2>&1 || status=$?
    case $status in
      0 | 1) return 0 ;; # still, or gone (as a look of "gone" twice was)
      3) fail "the window still changes after 60 s" ;;
      *) fail "cannot look at window $window (status $status)" ;;
    esac
  fi
  local previous="" current still=0 end=$((SECONDS + 60))
  while :; do
    current=$(window_sum "$window")
    if [ "$current" = "$previous" ]; then
      still=$((still + 1))
      [ "$still" -ge 3 ] && return 0
    else
      still=0
    fi
    previous=$current
    [ "$SECONDS" -lt "$end" ] || fail "the window still changes after 60 s"
    sleep 0.1
  done
}

# act COMMAND...: runs it and waits for its effect: the main window changes,
# then settles. For actions that move widgets: the next click must not land
# on the old layout.
act() {
  local before
  before=$(window_sum)
  "$@"
  wait_until 60 "the window did not change after: $*" window_changed_from "$before"
  settle
}
window_changed_from() { [ "$(window_sum)" != "$1" ]; }

# shot NAME [WINDOW]: keeps the main window (or WINDOW; "root" for the
# whole screen, dialogs included) as $shots/NAME.png.
shot() { import -window "${2:-$main}" "$shots/$1.png"; }

# Whether two images hold the same pixels (their files differ in time stamps).
same_image() { compare -metric AE "$1" "$2" null: >/dev/null 2>&1; }

# Pixels of colour $2 in the area $3 (WxH+X+Y) of image $1.
pixels_in() { convert "$1" -crop "$3" txt:- | grep -ci "$2" || true; }
# Pixels of colour $2 in the whole image $1.
colour_pixels() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# ---- input

# click X Y, or click with a point of layout.sh: click $continue_button
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
# Moves the pointer off every widget (a button under it is drawn lit).
pointer_away() { xdotool mousemove --window "$main" $pointer_away; }
next_page() { act click $continue_button; }
# Clicks into the entry at (x, y) and types over its text.
type_at() { click "$1" "$2"; xdotool key ctrl+a type "$3"; }
# Types over the text of the focused entry, then moves on with Tab.
type_tab() { xdotool key ctrl+a type "$1"; xdotool key Tab; }
# Presses Tab $1 times.
tabs() {
  local keys=() i
  for ((i = 0; i < $1; i++)); do keys+=(Tab); done
  xdotool key "${keys[@]}"
}
# Chooses in the focused drop-down list the entry `n` rows below (or, for a
# negative n, above) the selected one, through its pop-up list, as a
# person does: one change of the selection. The keys wait until the list
# is seen over the window (a busy program opens it late).
choose() {
  local n=$1 key=Down i
  [ "$n" -lt 0 ] && { key=Up; n=$((-n)); }
  act xdotool key space # the list pops up over the window
  for ((i = 0; i < n; i++)); do xdotool key "$key"; done
  xdotool key Return
  settle
}
# The same for the drop-down list at (x, y), opened with a click.
choose_at() {
  local n=$3 key=Down i
  [ "$n" -lt 0 ] && { key=Up; n=$((-n)); }
  act click "$1" "$2"
  for ((i = 0; i < n; i++)); do xdotool key "$key"; done
  xdotool key Return
  settle
}

# Criterion i's row on the Criteria page and its rank's on Preferences;
# alternative i's on Uncertainties.
criteria_row() { echo $((criteria_row_y + criteria_row_step * $1)); }
rank_row() { echo $((rank_row_y + rank_row_step * $1)); }
uncertainty_row() { echo $((uncertainty_row_y + uncertainty_row_step * $1)); }

# wait_for_tab X [NAME]: waits until the notebook tab at x is the current
# one (the current tab's top edge is drawn white at tab_top_y, the others'
# lower) and the window is still; with NAME keeps the page as NAME.png. A
# busy program (a large model, or one under a memory checker) switches
# pages slowly.
wait_for_tab() {
  wait_until 120 "the page of the tab at x = $1 is not shown" tab_is_current "$1"
  settle
  if [ -n "${2:-}" ]; then shot "$2"; fi
}
# open_tab X [NAME]: clicks the tab at x, then the same.
open_tab() { click "$1" "$tab_y"; wait_for_tab "$@"; }
tab_is_current() { [ "$(window_pixels "1x1+$1+$tab_top_y" '#FFFFFF')" -ge 1 ]; }

# ---- the clipboard

# Puts text $1 on the clipboard and waits until it is there: xclip stays in
# the background to hold it, detached from the caller's output.
to_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1
  wait_until 30 "the clipboard does not take a text" clipboard_holds "$1"
}
clipboard_holds() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
clipboard_not() { ! clipboard_holds "$1"; }

# Presses the keys (e.g. ctrl+a ctrl+c) and prints what they copied to the
# clipboard, or "(nothing copied)" when nothing came within 10 s.
copied_text() {
  local none="(nothing copied)" end
  to_clipboard "$none"
  xdotool key "$@"
  end=$((SECONDS + 10))
  while clipboard_holds "$none" && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}

# measurement_text X Y: the text of the measurement cell at (x, y) on the
# "Measurements" page, copied as a person would.
measurement_text() {
  open_tab "$tab_measurements_x"
  click "$1" "$2"
  copied_text ctrl+a ctrl+c
}

# ---- dialogs and file choosers

# choose_file TITLE PATH [NAME]: gives PATH to the file chooser titled
# TITLE in one step, typed at once after Ctrl+A: into its location or name
# entry if that has the focus, or else into the file list, where the first
# "/" opens the location entry. The entry must then hold PATH (a second try
# types it again: the location entry, just opened, may lose what comes
# right after the "/"); with NAME the screen is kept as $shots/NAME.png.
# Then Return, and the chooser must go.
choose_file() {
  local chooser text="" try
  chooser=$(wait_for_window --name "$1") || fail "no chooser \"$1\""
  focus "$chooser" "the chooser \"$1\""
  for try in 1 2 3; do
    xdotool key ctrl+a
    xdotool type --delay 0 "$2"
    settle "$chooser"
    text=$(copied_text ctrl+a ctrl+c)
    [ "$text" = "$2" ] && break
    echo "note: the chooser \"$1\" holds \"$text\" after typing, try $try" >&2
  done
  [ "$text" = "$2" ] || fail "the chooser \"$1\" holds \"$text\", not \"$2\""
  if [ -n "${3:-}" ]; then shot "$3" root; fi
  xdotool key Return
  wait_until 60 "the chooser \"$1\" is still shown after Return" is_gone "$chooser"
}

# File, Open of PATH; waits for the title to name it.
open_model() {
  focus_main
  xdotool key ctrl+o
  choose_file '^Choose a file to open$' "$1" "${2:-open-chooser}"
  wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $1\$" >/dev/null \
    || fail "the title does not name \"$1\" after opening it"
  settle
}

# File, Save As under PATH (with ".tvk"); waits for the title to name it.
save_as() {
  focus_main
  xdotool key ctrl+shift+s
  choose_file '^Choose a file to save as$' "$1" "${2:-save-as-chooser}"
  wait_for_window --all --pid "$pid" --name "^Tavok v1\.0 $1\$" >/dev/null \
    || fail "the title does not name \"$1\" after saving"
  [ -f "$1" ] || fail "\"$1\" was not written"
  settle
}

# Waits for a message box or question of the program (a window without a
# title) and prints its id.
wait_for_dialog() {
  local id end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" || true); do
      if [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] && is_viewable "$id"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Fails if a window of the program other than the main window is shown.
expect_no_dialog() {
  local others
  others=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" || true)
  [ -z "$others" ] || fail "an unexpected dialog is shown: $1"
}

# Waits until the dialog $1 is gone.
expect_dialog_gone() { wait_until 30 "the dialog is still shown $2" is_gone "$1"; }

# Prints the primary and the secondary text of a message box just shown, one
# per line, as a person copies them: its labels are selectable; from the
# button that has the focus, Shift+Tab selects the secondary text, again the
# primary; Ctrl+C copies each. $2: how many buttons stand left of the one
# with the focus (0 unless told).
dialog_texts() {
  local dialog=$1 secondary primary back=() i
  for ((i = 0; i < ${2:-0}; i++)); do back+=(shift+Tab); done
  focus "$dialog" "the dialog"
  settle "$dialog"
  secondary=$(copied_text "${back[@]}" shift+Tab ctrl+c)
  primary=$(copied_text shift+Tab ctrl+c)
  printf '%s\n%s\n' "$primary" "$secondary"
}

# Waits for the question asked before quitting with unsaved changes and
# checks its texts; $1 says what was done, $2 the model's file name
# ("Untitled" without one). Prints the question's id. Its buttons:
# alt+w "Close without Saving", alt+c "Cancel", alt+s "Save".
expect_quit_question() {
  local dialog texts
  dialog=$(wait_for_dialog) || fail "no question after $1"
  texts=$(dialog_texts "$dialog" 2) # the focus on "Save"
  [ "$texts" = "Save changes to '${2:-Untitled}' before closing?
If you close without saving, the changes since the last save are lost" ] \
    || fail "the question after $1 reads: $texts"
  echo "$dialog"
}

# ---- runs

# Waits up to LIMIT seconds for "Done": the progress bar is full only when
# a run has completed. Counts the pixels of the bar's fill colour along
# done_line, a line through the bar where it stands after a completed run,
# and waits until it is full (all but 10 pixels) and the window no longer
# changes.
bar_fill='#4B6983'
wait_for_done() {
  local limit=$1 previous="" sum end=$((SECONDS + $1))
  local full=$((${done_line%%x*} - 10))
  while :; do
    if [ "$(window_pixels "$done_line" "$bar_fill")" -ge "$full" ]; then
      sum=$(window_sum)
      [ "$sum" = "$previous" ] && return 0
      previous=$sum
    fi
    [ "$SECONDS" -lt "$end" ] || fail "the run did not reach \"Done\" within $limit s"
    sleep 0.3
  done
}

# ---- whole analyses (analysis_*.sh)

# Result tables as comma-separated text (tavok-batch --csv) turned into the
# clipboard's tab-separated form without the table headings: the key lines
# "[...]" go, every field is unquoted (RFC 4180) and fields are joined by
# tabs. Reads standard input.
csv_to_tsv_rows() {
  awk '
    /^\[[a-z0-9_]+\]$/ { next }
    {
      line = $0; out = ""; field = ""; inq = 0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (inq) {
          if (c == "\"") {
            if (substr(line, i + 1, 1) == "\"") { field = field "\""; i++ } else inq = 0
          } else field = field c
        } else if (c == "\"") inq = 1
        else if (c == ",") { out = out field "\t"; field = "" }
        else field = field c
      }
      print out field
    }'
}
# The clipboard text without its table titles (the first line and every
# line after an empty one).
tsv_rows() { awk 'NR == 1 || after_empty { after_empty = 0; next } { after_empty = ($0 == ""); print }'; }

# "Copy" in the result view's row at y $2, then the clipboard's text into
# file $1.
copy_results() {
  to_clipboard "(nothing copied)"
  click "$results_copy_x" "$2"
  wait_until 30 "nothing on the clipboard after \"Copy\"" clipboard_not "(nothing copied)"
  timeout 20 xclip -o -selection clipboard >"$1" 2>/dev/null || fail "nothing to read on the clipboard after \"Copy\""
  [ -s "$1" ] || fail "the clipboard is empty after \"Copy\""
}

# The rows of copied or converted tables (file $1) without the [run]
# table's model and date, which differ between a model typed in and its
# saved file, and from run to run; the date must be there, well-formed.
without_model_and_date() {
  grep -qE "^date$(printf '\t')[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\$" "$1" \
    || fail "no date of the run in $(basename "$1")"
  grep -v -e "^model$(printf '\t')" -e "^date$(printf '\t')" "$1"
}

# Runs tavok-batch ($batch) on model $2 and expects the tables of its --csv
# output to equal the copied tables in file $1 (names, headings and exact
# values), and the [run] tables to agree but for the model's name and the
# date. Both texts stay in $shots for a look.
expect_batch_equals_window() {
  local copied=$1 model=$2
  "$batch" "$model" --csv >"$shots/batch.csv" || fail "tavok-batch failed on \"$model\""
  "$batch" "$model" >"$shots/batch.txt"
  cp "$copied" "$shots/window.tsv"
  csv_to_tsv_rows <"$shots/batch.csv" >"$work/batch-all-rows"
  tsv_rows <"$copied" >"$work/window-all-rows"
  without_model_and_date "$work/batch-all-rows" >"$work/batch-rows"
  without_model_and_date "$work/window-all-rows" >"$work/window-rows"
  [ -s "$work/batch-rows" ] || fail "tavok-batch printed no tables"
  diff "$work/window-rows" "$work/batch-rows" >&2 \
    || fail "the tables of tavok-batch differ from those the window showed (< window, > tavok-batch)"
}

# The saved model $1 must be the model the script meant to type in, $2
# (a file kept beside the script): every keystroke reached its widget.
expect_model_file() {
  diff "$2" "$1" >&2 || fail "the saved model differs from $(basename "$2") (< expected, > saved)"
}

# Screenshots of every page from the Execute page (index $1) back to the
# first, going back with "<- Go back" (which then holds the focus, so the
# pictures do not depend on where the focus was before), named
# page-<index>-$2.png, without the tabs (their scrolling depends on the
# way the pages were reached).
shoot_pages_back() {
  local i
  for ((i = $1 - 1; i >= 0; i--)); do
    act click $go_back_button
    import -window "$main" -crop "$page_area" +repage "$shots/page-$i-$2.png"
  done
}

# The end of a whole analysis, from the Execute page (index $3) with the
# model typed in: "Execute", wait for "Done", "Copy" (in the result row at
# y $4); File, Save As under $1 (a name with ".tvk"), which must equal the
# expected model $2; screenshots of all pages; quit. Then tavok-batch on the
# saved file must print the copied tables; the file opened in a new window
# must show the same pages, give the same tables when executed, and save to
# the same bytes.
execute_save_and_check() {
  local saved=$1 expected=$2 exec_page=$3 results_y=$4 i
  step "executing"
  click $execute_button
  wait_for_done 600
  shot execute-done
  step "copying the result tables"
  copy_results "$work/window.tsv" "$results_y"

  step "saving the model with File, Save As"
  save_as "$saved"
  cp "$saved" "$shots/saved.tvk"
  expect_model_file "$saved" "$expected"
  step "taking screenshots of the pages"
  shoot_pages_back "$exec_page" before
  step "quitting"
  quit_saved

  step "comparing tavok-batch on the saved file with the window's tables"
  expect_batch_equals_window "$work/window.tsv" "$saved"

  step "opening the saved file in a new window"
  start_program "$tavok"
  open_model "$saved"
  step "going to the Execute page"
  # "Continue ->" is hidden there: clicking its place does nothing.
  for ((i = 0; i < exec_page; i++)); do click $continue_button; settle; done
  step "comparing the pages with those before saving"
  shoot_pages_back "$exec_page" after
  for ((i = 0; i < exec_page; i++)); do
    if ! cmp -s <(convert "$shots/page-$i-before.png" rgb:-) <(convert "$shots/page-$i-after.png" rgb:-); then
      compare "$shots/page-$i-before.png" "$shots/page-$i-after.png" "$shots/page-$i-difference.png" || true
      fail "page $i differs after opening the saved file (page-$i-difference.png)"
    fi
  done
  step "executing the opened model"
  for ((i = 0; i < exec_page; i++)); do next_page; done
  click $execute_button
  wait_for_done 600
  shot reopened-execute-done
  copy_results "$work/window-again.tsv" "$results_y"
  cmp -s <(without_model_and_date "$work/window.tsv") <(without_model_and_date "$work/window-again.tsv") \
    || fail "the opened model gives other tables than the model typed in"
  step "saving the opened model again under another name"
  save_as "${saved%.tvk} again.tvk"
  cmp "$saved" "${saved%.tvk} again.tvk" || fail "saving the opened model gives another file"
  step "quitting"
  quit_saved
}

# Driving the program step by step, for end-to-end scripts that must say
# where they failed. Sourced after lib.sh, not run.
#
#   begin_session SHOTS_DIR   a scratch folder in $work, the failure trap
#   step "what is done now"   recorded; a failure names the last step and
#                             leaves failed-<n>.png (the whole screen) in SHOTS_DIR
#   start_program BINARY      starts it, closes the welcome box; sets $pid, $main
#
# Coordinates are those of the main window sized 1000 x 740 on a screen
# without a window manager (the window sits at 0,0).

current_step="start"
step_count=0
pid=""
main=""

step() {
  step_count=$((step_count + 1))
  current_step=$1
  echo "step $step_count: $1" >&2
}

# On any exit: a failure (non-zero status, `fail`, or a command that failed
# under set -e) prints the step and keeps a screenshot; the program, if still
# running, is ended; the scratch folder goes.
_end_session() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAILED at step $step_count: $current_step" >&2
    import -window root "$shots/failed-$step_count.png" 2>/dev/null \
      && echo "screenshot: $shots/failed-$step_count.png" >&2
  fi
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}

begin_session() {
  shots=$1
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  work=$(mktemp -d)
  trap _end_session EXIT
}

settle() { sleep 0.7; }
shot() { import -window root "$shots/$1.png"; }
# Whether two images hold the same pixels (their files differ in time stamps).
same_image() { compare -metric AE "$1" "$2" null: >/dev/null 2>&1; }

# Waits up to 30 s until the main window stops changing (two screenshots
# half a second apart are equal), e.g. until a large model is drawn; the
# last screenshot stays as NAME.png.
wait_still() {
  import -window "$main" "$shots/$1.png"
  for _ in $(seq 1 60); do
    sleep 0.5
    mv "$shots/$1.png" "$shots/$1-previous.png"
    import -window "$main" "$shots/$1.png"
    if same_image "$shots/$1-previous.png" "$shots/$1.png"; then
      rm -f "$shots/$1-previous.png"
      return 0
    fi
  done
  rm -f "$shots/$1-previous.png"
  fail "the window still changes after 30 s"
}
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
focus_main() { timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"; }

# Waits up to 2 minutes until the notebook tab at x is the current one
# (the current tab's top edge is drawn white at y = 37, the others' lower),
# then until the window is still; a busy program (a large model, or
# running under a memory checker) switches pages slowly.
wait_for_tab() {
  for _ in $(seq 1 600); do
    import -window "$main" "$work/tab.png"
    if convert "$work/tab.png" -crop "1x1+$1+37" txt:- | grep -qi '#FFFFFF'; then
      wait_still "${2:-tab}"
      return 0
    fi
    sleep 0.2
  done
  fail "the page of the tab at x = $1 is not shown within 2 minutes"
}
# Clicks the notebook tab at x and waits for its page; the screenshot
# NAME.png (default tab.png) shows it.
open_tab() { click "$1" 51; wait_for_tab "$1" "${2:-}"; }

start_program() {
  # Entry cursors do not blink, so a window that has finished redrawing
  # gives the same screenshot twice.
  printf 'gtk-cursor-blink = 0\n' >"$work/gtkrc"
  wait_for_display
  GTK2_RC_FILES="$work/gtkrc" "$1" &
  pid=$!
  local welcome
  welcome=$(wait_for_window --pid "$pid") || fail "no welcome box appeared"
  timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
  xdotool key Return
  main=$(wait_for_window --all --pid "$pid" --name '^Tavok v1\.0') || fail "no main window"
  xdotool windowsize "$main" 1000 740
  settle
}

# Whether window $1 is on screen.

# Waits up to 10 s for a message box or question of the program (a window
# without a title) and prints its id.
wait_for_dialog() {
  local id
  for _ in $(seq 1 100); do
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

# Presses the keys (e.g. ctrl+a ctrl+c) and prints what they copied to the
# clipboard, or "(nothing copied)".
copied_text() {
  # Clear the clipboard first; xclip stays in the background to hold what
  # it was given, so it is detached from the caller's output.
  printf '(nothing copied)' | xclip -selection clipboard >/dev/null 2>&1
  xdotool key "$@"
  sleep 0.3
  timeout 5 xclip -o -selection clipboard || true
}

# Prints the primary and the secondary text of a message box just shown, one
# per line, as a person copies them: its labels are selectable; from the
# button that has the focus, Shift+Tab selects the secondary text, again the
# primary; Ctrl+C copies each.
dialog_texts() {
  local dialog=$1 secondary primary
  timeout 10 xdotool windowfocus --sync "$dialog" || fail "cannot focus the dialog"
  settle
  secondary=$(copied_text shift+Tab ctrl+c)
  primary=$(copied_text shift+Tab ctrl+c)
  printf '%s\n%s\n' "$primary" "$secondary"
}

# Waits for the question asked before quitting with unsaved changes and
# checks its texts; $1 says what was done. Prints the question's id.
expect_quit_question() {
  local dialog texts
  dialog=$(wait_for_dialog) || fail "no question after $1"
  texts=$(dialog_texts "$dialog")
  [ "$texts" = "Model changed
Model has changed since last save. Do you want to exit anyway?" ] \
    || fail "the question after $1 reads: $texts"
  echo "$dialog"
}

# Waits up to $3 s (default 10) for the program to end and expects exit
# status $1; $2 says what ended it.
expect_exit_status() {
  wait_for_exit "$pid" "$2" "${3:-10}"
  pid=""
  [ "$exit_status" -eq "$1" ] || fail "exit status $exit_status after $2, expected $1"
}

# Fails if the program has ended.
expect_running() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"
}

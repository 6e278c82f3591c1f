# Shared steps of the end-to-end scripts; sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Prints the first visible window matching the xdotool search arguments,
# waiting up to 60 s for it (start-up under the sanitizers on a busy
# machine can take long).
wait_for_window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s until the display answers (it may still be starting, or
# resetting after the previous program left).
wait_for_display() {
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
}

# Waits up to $3 s (default 10) for process $1, a child of this shell, to
# end and sets `exit_status`; $2 says what was done to end it.
wait_for_exit() {
  local limit=${3:-10}
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "still running $limit s after $2"
  set +e
  wait "$1"
  exit_status=$?
  set -e
}

# Waits up to 10 s for process $1 to end and expects exit status 0; $2 says
# what was done to end it.
expect_clean_exit() {
  wait_for_exit "$1" "$2"
  trap - EXIT
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status, expected 0"
}

# ---------------------------------------------------------------------------
# Driving a whole analysis through the window (analysis_*.sh). The caller
# sets `shots` (screenshot folder) and `work` (a scratch folder) before
# calling e2e_start. Every action names its step first with `step`; when the
# script fails, the exit trap says which step it was in and keeps a
# screenshot of the whole screen as failure.png.

e2e_step="starting"
e2e_pid=""
main=""

step() {
  e2e_step=$*
  echo "step: $*"
}

e2e_on_exit() {
  local status=$1
  if [ "$status" -ne 0 ]; then
    echo "FAIL in step \"$e2e_step\" (exit status $status); screenshot: $shots/failure.png" >&2
    import -window root "$shots/failure.png" 2>/dev/null || true
  fi
  [ -n "$e2e_pid" ] && kill "$e2e_pid" 2>/dev/null || true
  [ -n "${work:-}" ] && rm -rf "$work"
}

# Starts the program, closes the welcome box and sets $main to the main
# window, enlarged to 1000 x 740 (every position below is in window
# coordinates of that size). Entry cursors do not blink, so a window that
# has finished redrawing gives the same screenshot twice.
e2e_start() {
  step "starting the program"
  trap 'e2e_on_exit $?' EXIT
  printf 'gtk-cursor-blink = 0\n' >"$work/gtkrc"
  wait_for_display
  GTK2_RC_FILES="$work/gtkrc" "$1" &
  e2e_pid=$!
  local welcome
  welcome=$(wait_for_window --pid "$e2e_pid") || fail "no welcome box appeared"
  timeout 10 xdotool windowfocus --sync "$welcome" || fail "cannot focus the welcome box"
  xdotool key Return
  main=$(wait_for_window --all --pid "$e2e_pid" --name '^Tavok v1\.0') \
    || fail "no main window after closing the welcome box"
  xdotool windowsize "$main" 1000 740
  settle
}

# Waits until the window has handled what was sent to it: two screenshots
# in a row are the same (at most about 20 s on a loaded machine).
settle() {
  local previous="" current
  sleep 0.2
  for _ in $(seq 1 60); do
    current=$(import -window "$main" rgb:- 2>/dev/null | md5sum)
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.3
  done
  echo "note: the window kept changing while settling in step \"$e2e_step\"" >&2
}

# Does "$@" and waits until the window shows its effect: it changes (at
# most 20 s on a loaded machine), then settles. For actions that move
# widgets: the next click must not land on the old layout.
act() {
  local before
  before=$(import -window "$main" rgb:- 2>/dev/null | md5sum)
  "$@"
  for _ in $(seq 1 100); do
    [ "$(import -window "$main" rgb:- 2>/dev/null | md5sum)" != "$before" ] && break
    sleep 0.2
  done
  settle
}

shot() { import -window "$main" "$shots/$1.png"; }
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
# "Continue ->" at the right end of the navigation row.
next_page() { act click 940 716; }
# Clicks into the entry at (x, y) and types over its text.
type_at() { click "$1" "$2"; xdotool key ctrl+a type "$3"; }
# Types over the text of the focused entry, then moves on with Tab.
type_tab() { xdotool key ctrl+a type "$1"; xdotool key Tab; }
tabs() { local i; for ((i = 0; i < $1; i++)); do xdotool key Tab; done; }
# Chooses in the focused drop-down list the entry `n` rows below (or, for a
# negative n, above) the selected one, through its pop-up list, as a
# person does: one change of the selection.
choose() {
  local n=$1 key=Down i
  [ "$n" -lt 0 ] && { key=Up; n=$((-n)); }
  xdotool key space
  settle
  for ((i = 0; i < n; i++)); do xdotool key "$key"; done
  xdotool key Return
  settle
}

# The same for the drop-down list at (x, y), opened with a click.
choose_at() {
  local n=$3 key=Down i
  [ "$n" -lt 0 ] && { key=Up; n=$((-n)); }
  click "$1" "$2"
  settle
  for ((i = 0; i < n; i++)); do xdotool key "$key"; done
  xdotool key Return
  settle
}

# Waits for "Done": the progress bar is full only when a run has completed.
# Counts the pixels of the bar's fill colour along one line through it and
# waits until the bar is full and the window no longer changes. $1: the
# longest wait in seconds.
fill_in_bar() {
  convert "$1" -crop 400x1+380+84 txt:- | grep -ci '#4B6983' || true
}
wait_for_done() {
  local limit=$1 png="$work/progress.png" previous=""
  for _ in $(seq 1 $((limit * 2))); do
    sleep 0.5
    import -window "$main" "$png"
    if [ "$(fill_in_bar "$png")" -ge 140 ]; then
      local sum
      sum=$(md5sum <"$png")
      [ "$sum" = "$previous" ] && return 0
      previous=$sum
    fi
  done
  fail "the run did not reach \"Done\" within $limit s"
}

# Whether window $1 is on screen.
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Types `path` ($2) into the file chooser titled `title` ($1), confirms it
# and waits for the chooser to go; with a third argument, a screenshot of
# the screen with the path typed is kept as $shots/<name>.png.
choose_file() {
  local chooser
  chooser=$(wait_for_window --name "$1") || fail "no chooser \"$1\""
  timeout 10 xdotool windowfocus --sync "$chooser" || fail "cannot focus \"$1\""
  sleep 1
  xdotool key ctrl+l
  sleep 1
  # Slowly: the location entry completes folder names while one types, and
  # swallows what is typed right after the first "/" while it lists the
  # root folder: type the root, wait, then the rest.
  xdotool key ctrl+a type "/"
  sleep 1
  xdotool key End
  xdotool type --delay 120 "${2#/}"
  sleep 1
  xdotool key ctrl+a type --delay 60 "$2"
  sleep 1
  if [ -n "${3:-}" ]; then import -window root "$shots/$3.png"; fi
  xdotool key Return
  for _ in $(seq 1 100); do
    is_viewable "$chooser" || return 0
    sleep 0.1
  done
  fail "the chooser \"$1\" is still shown 10 s after Return"
}

# File, Save As under `path` (with ".tvk"); waits for the title to name it.
save_as() {
  timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
  xdotool key ctrl+shift+s
  choose_file '^Choose a file to save as$' "$1" "save-as-chooser"
  wait_for_window --all --pid "$e2e_pid" --name "^Tavok v1\.0 $1\$" >/dev/null \
    || fail "the title does not name \"$1\" after saving"
  [ -f "$1" ] || fail "\"$1\" was not written"
  settle
}

# File, Open of `path`; waits for the title to name it.
open_model() {
  timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
  xdotool key ctrl+o
  choose_file '^Choose a file to open$' "$1" "open-chooser"
  wait_for_window --all --pid "$e2e_pid" --name "^Tavok v1\.0 $1\$" >/dev/null \
    || fail "the title does not name \"$1\" after opening it"
  settle
}

# Ctrl+Q on a saved model: no question, exit status 0.
quit_saved() {
  timeout 10 xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
  xdotool key ctrl+q
  local status
  for _ in $(seq 1 200); do
    kill -0 "$e2e_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$e2e_pid" 2>/dev/null && fail "still running 20 s after Ctrl+Q on a saved model"
  set +e
  wait "$e2e_pid"
  status=$?
  set -e
  e2e_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after Ctrl+Q, expected 0"
}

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

# "Copy" on the Execute page (at y $2, 125 without the SMAA-TRI settings),
# then the clipboard's text into file $1.
copy_results() {
  click 844 "${2:-125}"
  settle
  timeout 20 xclip -o -selection clipboard >"$1" 2>/dev/null || fail "nothing to read on the clipboard after \"Copy\""
  [ -s "$1" ] || fail "the clipboard is empty after \"Copy\""
}

# Runs tavok-batch ($batch) on model $2 and expects the tables of its --csv
# output to equal the copied tables in file $1 (names, headings and exact
# values). Both texts stay in $shots for a look.
expect_batch_equals_window() {
  local copied=$1 model=$2
  "$batch" "$model" --csv >"$shots/batch.csv" || fail "tavok-batch failed on \"$model\""
  "$batch" "$model" >"$shots/batch.txt"
  cp "$copied" "$shots/window.tsv"
  csv_to_tsv_rows <"$shots/batch.csv" >"$work/batch-rows"
  tsv_rows <"$copied" >"$work/window-rows"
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
    act click 55 716          # "<- Go back"
    import -window "$main" -crop 1000x625+0+66 +repage "$shots/page-$i-$2.png"
  done
}

# The end of a whole analysis, from the Execute page (index $3) with the
# model typed in: "Execute", wait for "Done", "Copy" (at y $4); File, Save
# As under $1 (a name with ".tvk"), which must equal the expected model $2;
# screenshots of all pages; quit. Then tavok-batch on the saved file must
# print the copied tables; the file opened in a new window must show the
# same pages, give the same tables when executed, and save to the same
# bytes.
execute_save_and_check() {
  local saved=$1 expected=$2 exec_page=$3 copy_y=$4 i
  step "executing"
  click 350 92                # "Execute"
  wait_for_done 600
  shot execute-done
  step "copying the result tables"
  copy_results "$work/window.tsv" "$copy_y"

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
  e2e_start "$tavok"
  open_model "$saved"
  step "going to the Execute page"
  # "Continue ->" is hidden there: clicking its place does nothing.
  for ((i = 0; i < exec_page; i++)); do click 940 716; settle; done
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
  click 350 92
  wait_for_done 600
  shot reopened-execute-done
  copy_results "$work/window-again.tsv" "$copy_y"
  cmp -s "$work/window.tsv" "$work/window-again.tsv" \
    || fail "the opened model gives other tables than the model typed in"
  step "saving the opened model again under another name"
  save_as "${saved%.tvk} again.tvk"
  cmp "$saved" "${saved%.tvk} again.tvk" || fail "saving the opened model gives another file"
  step "quitting"
  quit_saved
}

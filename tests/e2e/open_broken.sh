#!/usr/bin/env bash
# End-to-end check as a person would do it: with an example model open,
# File, Open of a broken model file shows "The model cannot be opened", the
# file and its folder and the reason, and leaves the model on screen as it
# was. Broken files, made
# from the example: cut off in the middle, a word where a number belongs,
# an unknown method. After each: the title still names the example; at the
# end File, Save As writes a file byte-identical to the example, and Ctrl+Q
# quits without a question with status 0.
#   usage: open_broken.sh TAVOK_BINARY EXAMPLES_DIR SCREENSHOT_DIR
set -euo pipefail
tavok=$1
examples=$2
. "$(dirname "$0")/lib.sh"
begin_session "$3"

original="$examples/smaa-iii-warehouse-site.tvk"
# name | how it is made from the example | the reason shown
cases="truncated|head -n 40|line 41, criterion 1 'Land cost (kEUR)', veto threshold, spread: the file ends here
word-for-number|sed 3s/.*/five/|line 3, header, number of criteria: 'five' is not a whole number
unknown-method|sed 1s/.*/7/|line 1, header, method: unknown method (0-3): 7"

step "open the example with File, Open"
start_program "$tavok"
open_model "$original"
title="Tavok v1.0 $original"
shot opened root

while IFS='|' read -r name make reason; do
  broken="$work/$name.tvk"
  $make "$original" > "$broken"
  cmp -s "$original" "$broken" && fail "the $name file equals the example"

  step "open the $name file"
  focus_main
  xdotool key ctrl+o
  choose_file '^Choose a file to open$' "$broken" "$name-chooser"
  message=$(wait_for_dialog) || fail "no message after opening the $name file"
  shot "$name-message" root
  texts=$(dialog_texts "$message")
  [ "$texts" = "The model cannot be opened
File '$name.tvk' in the folder '$work', $reason" ] || fail "the message for the $name file reads: $texts"

  step "close the message of the $name file"
  focus "$message" "the message"
  xdotool key alt+o # "OK"
  expect_dialog_gone "$message" "after OK"
  expect_no_dialog "after OK"
  [ "$(xdotool getwindowname "$main")" = "$title" ] \
    || fail "the title changed to \"$(xdotool getwindowname "$main")\""
  settle
  shot "$name-after" root
done <<< "$cases"

step "File, Save As: the example as it was opened"
kept="$work/kept.tvk"
save_as "$kept" save-chooser
cmp -s "$original" "$kept" || fail "the model saved after the failed opens differs from the example"

step "Ctrl+Q: nothing changed, no question"
quit_saved

echo "PASS: broken files (truncated, a word for a number, unknown method) show the error and keep the model"

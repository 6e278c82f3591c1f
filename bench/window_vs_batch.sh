#!/usr/bin/env bash
# A run in the window against the same run in tavok-batch, timed as a user
# waits for it. Not part of the test command: a benchmark, run by hand.
#
#   bash bench/window_vs_batch.sh [PAIRS]     (3 pairs unless told)
#
# Window: the real program on an Xvfb display of its own, the model named on
# its command line (it opens on the Execute page), the window sized as the
# end-to-end checks size it, "Confidence factors" switched as the case asks,
# "Execute" clicked with xdotool. The program runs with TAVOK_TRACE_RUN=1
# and prints the monotonic time of the click and of the moment the completed
# run's tables are drawn and flushed to the X server (gui/runtrace.h); the
# window's time is the difference. Batch: the whole tavok-batch process on
# the same model file, output to /dev/null, wall clock (start, reading the
# file, the run, printing). Both use their default threads (one per core).
# Each pair runs both, in turns: window first in odd pairs, batch first in
# even ones.
#
# Besides the wall clock, which depends on the machine's load, the table
# gives figures that depend little on it: the processor time of the whole
# window process (win_cpu: the analysis threads and the GUI thread) and of
# its GUI thread alone (gui_cpu) between the click and the drawn tables,
# that of the whole tavok-batch process (batch_cpu), that of the X server
# during the window's run (x_cpu), all in seconds; and where the window's
# time goes beside the run: from the click to the worker's start
# (setup_ms) and from the handling of the run's last notification to the
# drawn tables (end_ms).
# All medians.
#
# Cases: the benchmark model (bench_make_model) at 10 x 5 with 50000
# iterations, with and without the confidence factors; the end-to-end
# checks' 50 x 20 model (tests/e2e/models) with 50000 iterations without
# them; the benchmark model at 50 x 20 with 10000 iterations with them (at
# 50000 the pass would take minutes). CASES="1 3" runs some of them.
#
# Needs the build folder's tavok, tavok-batch, bench_make_model and
# e2e_window_look (TAVOK_BUILD, by default build/ of this tree), Xvfb,
# xdotool and xwininfo.
# Prints a small table; progress and failures go to standard error.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TAVOK_BUILD:-$root/build}
pairs=${1:-3}
cases=${CASES:-1 2 3 4}
tavok=$build/gui/tavok
batch=$build/tools/tavok-batch
make_model=$build/bench/bench_make_model
export TAVOK_WINDOW_LOOK=$build/tests/e2e_window_look
for f in "$tavok" "$batch" "$make_model" "$TAVOK_WINDOW_LOOK"; do
  [ -x "$f" ] || { echo "window_vs_batch: '$f' is missing; build it first" >&2; exit 2; }
done

. "$root/tests/e2e/lib.sh"
begin_session "$(mktemp -d)"
xvfb=""
trap 'status=$?; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$shots"; _end_session $status' EXIT

# A display of our own, the number chosen by the server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
wait_until 30 "Xvfb did not start" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
export TAVOK_TRACE_RUN=1

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
# Processor seconds of process $1 so far (user + system).
cpu_of() {
  local fields
  read -r -a fields <"/proc/$1/stat"
  # utime and stime are fields 14 and 15, after a name without blanks
  calc "(${fields[13]} + ${fields[14]}) / $(getconf CLK_TCK)"
}
trace_line() { grep -m1 "^tavok trace: $1 " "$work/trace"; }
has_trace() { grep -q "^tavok trace: \(drawn\|stopped\) " "$work/trace"; }

# window_run MODEL CONFIDENCE(0|1): sets window_s, window_cpu, gui_cpu, x_cpu, setup_ms
# (from the click to the worker's start) and end_ms (from the handling of
# the run's last notification to the tables on screen).
window_run() {
  program_args=("$1")
  : >"$work/trace"
  start_program "$tavok" 2>>"$work/trace"
  # "Confidence factors" is on in a new window.
  if [ "$2" = 0 ]; then act click $confidence_check; fi
  local x0 x1 p0 p1 watcher start running completed drawn
  x0=$(cpu_of "$xvfb")
  p0=$(cpu_of "$pid")
  # The end is waited for without polling: a loop of greps every 0.1 s
  # takes about a tenth of a core from the run it times (measured with
  # perf sched), which a user's machine does not. tail follows the trace
  # through inotify and grep reads it as it comes.
  exec 4< <(exec tail -n +1 -f "$work/trace")
  watcher=$!
  click $execute_button
  timeout 900 grep -m1 -q "^tavok trace: \(drawn\|stopped\) " <&4 || true
  kill "$watcher" 2>/dev/null || true
  exec 4<&-
  has_trace || fail "the window's run did not end (waited 900 s)"
  x1=$(cpu_of "$xvfb")
  p1=$(cpu_of "$pid")
  trace_line drawn >/dev/null || fail "the window's run stopped: $(trace_line stopped)"
  read -r -a start <<<"$(trace_line started | cut -d' ' -f4-)"
  read -r -a running <<<"$(trace_line running | cut -d' ' -f4-)"
  read -r -a completed <<<"$(trace_line completed | cut -d' ' -f4-)"
  read -r -a drawn <<<"$(trace_line drawn | cut -d' ' -f4-)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  window_s=$(calc "${drawn[0]} - ${start[0]}")
  gui_cpu=$(calc "${drawn[1]} - ${start[1]}")
  x_cpu=$(calc "$x1 - $x0")
  window_cpu=$(calc "$p1 - $p0")
  # A build whose trace has no such lines shows them as 0.
  setup_ms=$(calc "1000 * (${running[0]:-${start[0]}} - ${start[0]})")
  end_ms=$(calc "1000 * (${drawn[0]} - ${completed[0]:-${drawn[0]}})")
}

# batch_run MODEL CONFIDENCE(0|1): sets batch_s, the wall seconds, and
# batch_cpu, the process's processor seconds.
batch_run() {
  local options=() t0 t1
  if [ "$2" = 0 ]; then options+=(--no-confidence); fi
  local TIMEFORMAT='%R %U %S' times
  times=$({ time "$batch" "$1" "${options[@]}" >/dev/null; } 2>&1)
  read -r batch_s t0 t1 <<<"$times"
  batch_cpu=$(calc "$t0 + $t1")
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$make_model" 10 5 50000 "$work/bench-10x5.tvk"
"$make_model" 50 20 10000 "$work/bench-50x20.tvk"
case_model=("" "$work/bench-10x5.tvk" "$work/bench-10x5.tvk" "$root/tests/e2e/models/smaa-iii-50x20-long-run.tvk"
  "$work/bench-50x20.tvk")
case_confidence=("" 1 0 0 1)
case_name=("" "10 x 5, 50000, confidence" "10 x 5, 50000" "50 x 20 (e2e), 50000" "50 x 20, 10000, confidence")

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $pairs pairs"
printf '%-28s %-8s %-8s %-24s %-7s %-8s %-9s %-8s %-8s %-8s %s\n' case window_s batch_s "window/batch per pair" \
  median win_cpu batch_cpu gui_cpu x_cpu setup_ms end_ms
for c in $cases; do
  windows="" batches="" ratios="" wcpus="" bcpus="" guis="" xs="" setups="" ends=""
  for ((p = 1; p <= pairs; p++)); do
    if ((p % 2)); then
      window_run "${case_model[c]}" "${case_confidence[c]}"
      batch_run "${case_model[c]}" "${case_confidence[c]}"
    else
      batch_run "${case_model[c]}" "${case_confidence[c]}"
      window_run "${case_model[c]}" "${case_confidence[c]}"
    fi
    windows+=" $window_s" batches+=" $batch_s" wcpus+=" $window_cpu" bcpus+=" $batch_cpu" guis+=" $gui_cpu" xs+=" $x_cpu" setups+=" $setup_ms" ends+=" $end_ms"
    ratios+=" $(calc "$window_s / $batch_s" | cut -c1-5)"
  done
  printf '%-28s %-8.3f %-8.3f %-24s %-7.3f %-8.2f %-9.2f %-8.3f %-8.3f %-8.1f %.1f\n' "${case_name[c]}" \
    "$(median <<<"$windows")" "$(median <<<"$batches")" "${ratios# }" "$(median <<<"$ratios")" \
    "$(median <<<"$wcpus")" "$(median <<<"$bcpus")" "$(median <<<"$guis")" "$(median <<<"$xs")" \
    "$(median <<<"$setups")" "$(median <<<"$ends")"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Runs a command once the X display in $DISPLAY answers. xvfb-run can hand
# over before its server accepts connections on a loaded machine; the
# end-to-end scripts then fail with "cannot open display" for no fault of
# the program.
#   usage: wait_display.sh COMMAND [ARGS...]
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && exec "$@"
  sleep 0.1
done
echo "FAIL: display $DISPLAY did not answer within 10 s" >&2
exit 1

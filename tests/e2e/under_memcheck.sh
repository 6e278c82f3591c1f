#!/usr/bin/env bash
# Stands in for the program in an end-to-end script: runs it under
# valgrind's memcheck. Any invalid read or write, use of uninitialised
# memory or bad free ends it with status 99, which the script reports as a
# wrong exit status; the report goes to standard error. Leaks are not
# checked (GTK keeps much of its memory until the process ends).
#   usage: TAVOK_PROGRAM=path/to/tavok under_memcheck.sh [ARGS...]
exec valgrind --tool=memcheck -q --leak-check=no --error-exitcode=99 --num-callers=40 \
  "${TAVOK_PROGRAM:?which program to check}" "$@"

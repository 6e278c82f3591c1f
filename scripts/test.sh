#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, the quick tiers
# first so that a fault shows early:
#   0. the format check;
#   1. the normal build (warnings as errors): unit, gui, fuzz and e2e tests,
#      and its Debian package made and checked (package) beside the e2e ones;
#   2. the AddressSanitizer + UndefinedBehaviorSanitizer build: unit, gui
#      and e2e tests with the sanitized libraries and program;
#   3. the ThreadSanitizer build of the threaded harnesses (label tsan).
# The end-to-end checks mostly wait for the window, so the next build runs
# meanwhile in the background at the lowest priority: it takes the processor
# time the tests leave, and its output is shown only if it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

# phase NAME COMMAND...: runs it and prints its elapsed time and the time
# since the script started, so that a log shows where the time goes.
phase() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "-- time: $name $((SECONDS - start)) s (total $SECONDS s)"
}

# run_tiers FOLDER TIER...: ctest of each tier in turn, stopping at a failure;
# a tier "a|b" runs the labels a and b together. The end-to-end checks spend
# most of their time waiting for the window, so twice as many as there are
# cores run at once; each has a display of its own. The fuzzer runs for a
# fixed time beside them.
run_tiers() {
    local folder=$1 tier parallel
    shift
    for tier in "$@"; do
        echo "-- $folder: $tier"
        parallel=$jobs
        [[ "|$tier|" == *"|e2e|"* ]] && parallel=$((2 * jobs))
        phase "$folder $tier" ctest --test-dir "$folder" --output-on-failure -j"$parallel" -L "^($tier)\$"
    done
}

# Every build links with lld, which links several times faster than the
# default linker, and treats warnings as errors.
common=(-DTAVOK_WERROR=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)

# build_behind FOLDER [ARGS...]: starts building FOLDER in the background at
# the lowest priority (its own process group, so that an exit stops all of
# it), with its output in FOLDER/build.log.
background=""
build_behind() {
    local folder=$1
    shift
    setsid bash -c 'start=$SECONDS
        nice -n 19 cmake --build "$0" -j"$1" "${@:2}" >"$0/build.log" 2>&1 || exit
        echo "-- time: build $0 $((SECONDS - start)) s, in the background" >>"$0/build.log"' \
        "$folder" "$jobs" "$@" &
    background=$!
}
# build_behind_done FOLDER: waits for that build; prints its output if it failed.
build_behind_done() {
    local folder=$1 status=0
    phase "waiting for build $folder" wait "$background" || status=$?
    background=""
    if [ "$status" -ne 0 ]; then
        cat "$folder/build.log"
        echo "== the build in $folder failed" >&2
        exit "$status"
    fi
    tail -n 1 "$folder/build.log"
}
trap 'if [ -n "$background" ]; then kill -- -"$background" 2>/dev/null || true; fi' EXIT

echo "== format"
phase format scripts/check_format.sh

# Debugging information of line tables only (-g1) in every build: stack
# traces of the tests and the sanitizers still name files and lines, and
# the builds write far less.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
    -DTAVOK_TESTS=ON -DTAVOK_BENCH=ON "${common[@]}" >/dev/null
# -O1 for the sanitized build, as the sanitizers' authors advise (the tests'
# own code stays at -O0, tests/CMakeLists.txt): the same checks in less time
# than at -O0.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DTAVOK_SANITIZE=ON \
    -DTAVOK_BENCH=OFF "${common[@]}" >/dev/null
# The ThreadSanitizer build has two test binaries of a file each: a
# precompiled header would cost more than it saves.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
    -DTAVOK_TSAN=ON -DTAVOK_GUI=OFF -DTAVOK_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON "${common[@]}" >/dev/null

echo "== normal build"
phase "build build" cmake --build build -j"$jobs"
build_behind build-asan
run_tiers build 'unit|gui' 'fuzz|e2e|package'

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
build_behind_done build-asan
build_behind build-tsan --target tsan_tests run_control_tests
run_tiers build-asan 'unit|gui' e2e

echo "== ThreadSanitizer build"
build_behind_done build-tsan
run_tiers build-tsan tsan
echo "-- time: total $SECONDS s"

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, the quick tiers
# first so that a fault shows early:
#   0. the format check;
#   1. the normal build (warnings as errors): unit, gui, fuzz and e2e tests;
#   2. the AddressSanitizer + UndefinedBehaviorSanitizer build: unit, gui
#      and e2e tests with the sanitized libraries and program;
#   3. the ThreadSanitizer build of the threaded harnesses (label tsan).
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

# run_tiers FOLDER TIER...: ctest of each tier in turn, stopping at a failure.
# The end-to-end checks spend most of their time waiting for the window (a
# whole analysis used 37 s of processor time in 154 s), so twice as many as
# there are cores run at once; each has a display of its own.
run_tiers() {
    local folder=$1 tier parallel
    shift
    for tier in "$@"; do
        echo "-- $folder: $tier"
        parallel=$jobs
        [ "$tier" = e2e ] && parallel=$((2 * jobs))
        phase "$folder $tier" ctest --test-dir "$folder" --output-on-failure -j"$parallel" -L "^$tier\$"
    done
}

echo "== format"
phase format scripts/check_format.sh

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOK_TESTS=ON -DTAVOK_BENCH=ON -DTAVOK_WERROR=ON >/dev/null
phase "build build" cmake --build build -j"$jobs"
run_tiers build unit gui fuzz e2e

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
# -O1, as the sanitizers' authors advise (the tests' own code stays at -O0,
# tests/CMakeLists.txt): the same checks, and the unit tier took 50 s of
# processor time where it took 85 s at -O0.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTAVOK_SANITIZE=ON -DTAVOK_BENCH=OFF \
    -DTAVOK_WERROR=ON >/dev/null
phase "build build-asan" cmake --build build-asan -j"$jobs"
run_tiers build-asan unit gui e2e

echo "== ThreadSanitizer build"
# Two test binaries of a file each: a precompiled header would cost more
# than it saves.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOK_TSAN=ON -DTAVOK_GUI=OFF -DTAVOK_BENCH=OFF \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DTAVOK_WERROR=ON >/dev/null
phase "build build-tsan" cmake --build build-tsan -j"$jobs" --target tsan_tests run_control_tests
run_tiers build-tsan tsan
echo "-- time: total $SECONDS s"

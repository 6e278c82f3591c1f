#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the normal build (warnings as errors) and all tests, GUI tests under Xvfb;
#   2. the same tests built with AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. the ThreadSanitizer build of the threaded harnesses.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOK_TESTS=ON -DTAVOK_BENCH=ON -DTAVOK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVOK_SANITIZE=ON -DTAVOK_BENCH=OFF -DTAVOK_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" -LE no_sanitize)

echo "== ThreadSanitizer build"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOK_TSAN=ON -DTAVOK_GUI=OFF -DTAVOK_BENCH=OFF -DTAVOK_WERROR=ON >/dev/null
cmake --build build-tsan -j"$jobs"
(cd build-tsan && ctest --output-on-failure -j"$jobs" -L tsan)

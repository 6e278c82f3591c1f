#!/usr/bin/env bash
# Installs what is missing, builds Tavok and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tavok tavok-batch docs
exec build/gui/tavok "$@"

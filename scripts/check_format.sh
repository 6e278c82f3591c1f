#!/usr/bin/env bash
# Fails when a C++ file of the project is not as clang-format (the
# .clang-format at the top) would write it; prints the places.
#   clang-format -i FILE...   formats files in place.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

#!/usr/bin/env bash
# Builds everything (installing missing packages first) and runs every test.
#   scripts/test.sh          the default build
#   scripts/test.sh asan     the same under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh --ci
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j"$jobs"
ctest --preset "$preset" -j"$jobs"

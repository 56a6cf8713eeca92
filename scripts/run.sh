#!/usr/bin/env bash
# Builds the game (installing missing packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)" --target tessaly
exec build/default/tessaly

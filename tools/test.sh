#!/usr/bin/env bash
# Builds the program and runs every test (unit, offscreen GUI and short fuzz runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash tools/fuzz.sh

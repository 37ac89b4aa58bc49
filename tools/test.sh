#!/usr/bin/env bash
# Builds the program and runs every test: short fuzz runs of the parsers that read outside input,
# then the unit and offscreen GUI tests and the checks of the tree, among them that every source
# compiles alone (their summary is the last thing printed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
bash tools/fuzz.sh
export QT_QPA_PLATFORM=offscreen
# Two tests a core: a suite that waits (for another program's lock to time out, for a child program
# it kills, for a window manager) leaves its core to the other. The GUI tests are proven at four to
# two cores (tools/stress-gui-tests.sh).
ctest --test-dir build --output-on-failure -j "$((2 * $(nproc)))"

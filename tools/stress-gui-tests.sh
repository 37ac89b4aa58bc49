#!/usr/bin/env bash
# Runs the GUI test programs' cases under contention, to find tests that depend on timing: every
# case once per round, 16 at a time over all cores, then 4 at a time pinned to two cores. A failed
# case is never run again within a round; the failures of every round are listed at the end.
#
#   tools/stress-gui-tests.sh [rounds] [spread|pinned|both] [extra ctest options...]
#
# STRESS_BUILD_DIR names another build folder than build/.
# Not part of the test command: it takes several times as long, and loads the whole machine.
set -uo pipefail
cd "$(dirname "$0")/../${STRESS_BUILD_DIR:-build}"
rounds=${1:-3}
modes=${2:-both}
shift 2 || shift $#
log=stress-gui-tests.log
: >"$log"
failed=0
run() {
    local name=$1
    shift
    echo "== $name" | tee -a "$log"
    local out
    out=$(QT_QPA_PLATFORM=offscreen "$@" -L gui --output-on-failure 2>&1)
    echo "$out" >stress-"${name// /-}".out
    echo "$out" | grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Child aborted)' |
        tee -a "$log"
    echo "$out" | grep -E 'tests passed|Total Test time' | tee -a "$log"
    echo "$out" | grep -q '100% tests passed' || failed=1
}
if [[ $modes != pinned ]]; then
    for round in $(seq 1 "$rounds"); do
        run "spread round $round" ctest -j16 "$@"
    done
fi
if [[ $modes != spread ]]; then
    for round in $(seq 1 "$rounds"); do
        run "pinned round $round" taskset -c 0,1 ctest -j4 "$@"
    done
fi
echo "failures (also in ${STRESS_BUILD_DIR:-build}/$log):"
grep -E ' - ' "$log" | sed -E 's/^\s*[0-9]+ - //' | sort | uniq -c
exit $failed

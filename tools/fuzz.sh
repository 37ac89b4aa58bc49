#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp target with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in build-fuzz/, and runs each for a short fixed time over its corpus folder
# fuzz/corpus/<name>/ (for formula_fuzz: fuzz/corpus/formula/), with the dictionary
# fuzz/<target>.dict when there is one. A crash, a sanitizer report or an
# input that takes longer than the timeout fails the script; the failing input is written to
# build-fuzz/artifacts/. Inputs worth keeping as regression cases go into the corpus folder by
# hand: the runs here never write into it.
#
# FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKAVO_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
  >/dev/null
cmake --build build-fuzz -j "$jobs"

mkdir -p build-fuzz/artifacts
# The targets run side by side: each runs for its fixed time on one core, so that together they
# take the time of one on a machine with a core for each.
fuzz_one() {
  local src=$1 name corpus work status=0
  name=$(basename "$src" .cpp)
  corpus=fuzz/corpus/${name%_fuzz}
  mkdir -p "$corpus"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  work=$(mktemp -d)
  # New inputs go to the scratch folder (the first one); the kept corpus is only read.
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="build-fuzz/artifacts/$name-" "$work" "$corpus" \
    >"build-fuzz/artifacts/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  return "$status"
}

pids=()
names=()
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  echo "fuzzing $name for ${seconds}s over fuzz/corpus/${name%_fuzz}"
  fuzz_one "$src" &
  pids+=("$!")
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "build-fuzz/artifacts/$name.log" >&2
    echo "$name failed; see build-fuzz/artifacts/" >&2
    failed=$status
  else
    echo "$name: $(grep -E "^stat::number_of_executed_units" "build-fuzz/artifacts/$name.log" || true)"
  fi
done
exit "$failed"

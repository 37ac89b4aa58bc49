#!/usr/bin/env bash
# Builds the program alone (the tests and benchmarks are built by tools/test.sh) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target kavo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display is available. Run the program under a virtual display:" >&2
  echo "  xvfb-run -a build/app/kavo" >&2
  echo "or without any window: QT_QPA_PLATFORM=offscreen build/app/kavo" >&2
  exit 1
fi
exec build/app/kavo "$@"

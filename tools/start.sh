#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display is available. Run the program under a virtual display:" >&2
  echo "  xvfb-run -a build/app/kavo" >&2
  echo "or without any window: QT_QPA_PLATFORM=offscreen build/app/kavo" >&2
  exit 1
fi
exec build/app/kavo "$@"

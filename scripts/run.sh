#!/usr/bin/env bash
# Sets up what the quiz needs, builds it and starts it on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/build-packages.txt
cmake --preset app >/dev/null
cmake --build --preset app -j"$(nproc)" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The quiz needs a desktop to show its windows, and this session has no display." >&2
    exit 1
fi
exec build/app/bin/light-quanta-quiz

#!/usr/bin/env bash
# Sets up what the quiz needs, builds it and starts it on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh $(cat scripts/build-packages.txt)
cmake --preset default -DQUIZ_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default -j"$(nproc)" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The quiz needs a desktop to show its windows, and this session has no display." >&2
    exit 1
fi
exec build/default/app/light-quanta-quiz

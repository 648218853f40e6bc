#!/usr/bin/env bash
# Sets up what the quiz needs, builds it and starts it on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/build-packages.txt
# Qt's build tools each say that they switch to C.UTF-8 where the locale is not UTF-8, as
# in a bare root shell: the build is given that locale itself. A UTF-8 locale of the
# caller's is kept, and the quiz starts in the caller's own.
build_env=()
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || build_env=(env LC_ALL=C.UTF-8)
"${build_env[@]}" cmake --preset app >/dev/null
"${build_env[@]}" cmake --build --preset app -j"$(nproc)" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The quiz needs a desktop to show its windows, and this session has no display." >&2
    exit 1
fi
exec build/app/bin/light-quanta-quiz

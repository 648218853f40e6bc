#!/usr/bin/env bash
# Builds the quiz and the benchmark programs in build/bench, the same release build as the
# default preset, and measures the quiz against a bare Qt window and plain-Qt question
# windows in a learner's session: a private Xvfb, session bus and accessibility bus.
#   bash bench/run_benchmarks.sh [startup] [submit] [memory] [frames] [idle] [paste] [speech]
#   [braille]
#   (all if none)
# Not part of the tests: a missed goal is printed, the exit status stays 0.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/build-packages.txt bench/packages.txt
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_BUILD_TESTS=OFF \
    -DQUIZ_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j"$(nproc)" --target bench_quiz bench_bare_window bench_plain_window \
    bench_xcb_window bench_script_paste >/dev/null
# Debian's own python3, with its Xlib and GTK bindings, even where another comes first on PATH.
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3
exec "$python" bench/run_benchmarks.py build/bench "$@"

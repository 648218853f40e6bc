#!/usr/bin/env bash
# CI: the whole test suite, the windows' tests and the runs under Xvfb and strace included,
# built from scratch with clang, AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (the "asan" preset); any report fails its test. It is also CI's clang
# build: every warning of clang's is an error here, in the benchmark programs too, which
# reach into ui/ and are built here so that a change there cannot break them unseen.
# The runs under Orca are left out, as they are a third of the suite's time on two cores and
# what they check is what Orca says: the quiz's side of them runs here too, in a real AT-SPI
# client that reads and plays every window (quiz_over_atspi), the real X server's key
# streams (held_key_*) and the key orders Orca hands on (keyboard_test). They run in the
# README's test command on both releases.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/build-packages.txt scripts/test-packages.txt clang \
    libclang-rt-14-dev
rm -rf build/asan
cmake --preset asan -DQUIZ_WERROR=ON -DQUIZ_BUILD_BENCH=ON
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)" --label-exclude orca || { bash scripts/failed-test-reasons.sh build/asan; exit 1; }

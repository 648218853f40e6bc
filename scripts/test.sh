#!/usr/bin/env bash
# Sets up what the tests need, builds from scratch with warnings as errors and runs
# every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/build-packages.txt scripts/test-packages.txt
rm -rf build/default
cmake --preset default -DQUIZ_WERROR=ON -DQUIZ_BUILD_TESTS=ON
cmake --build --preset default -j"$(nproc)"
ctest --preset default -j"$(nproc)" || {
    status=$?
    bash scripts/failed-test-reasons.sh build/default
    exit "$status"
}

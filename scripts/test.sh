#!/usr/bin/env bash
# Sets up what the tests need, builds from scratch with warnings as errors and runs
# every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/build-packages.txt scripts/test-packages.txt
rm -rf build/default
# Qt's build tools each say that they switch to C.UTF-8 where the locale is not UTF-8, as
# in a bare root shell: the build is given that locale itself. A UTF-8 locale of the
# caller's is kept, and the tests run in the caller's own.
build_env=()
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || build_env=(env LC_ALL=C.UTF-8)
"${build_env[@]}" cmake --preset default -DQUIZ_WERROR=ON -DQUIZ_BUILD_TESTS=ON
"${build_env[@]}" cmake --build --preset default -j"$(nproc)"
ctest --preset default -j"$(nproc)" || {
    status=$?
    bash scripts/failed-test-reasons.sh build/default
    exit "$status"
}

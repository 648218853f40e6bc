#!/usr/bin/env bash
# CI: builds the libFuzzer targets with clang in their own build folder and runs each for a
# bounded time from its seed corpus; any crash, sanitizer report or broken check fails.
# QUIZ_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${QUIZ_FUZZ_SECONDS:-60}
bash scripts/ensure-packages.sh scripts/build-packages.txt clang libclang-rt-14-dev

rm -rf build/fuzz
cmake --preset fuzz -DQUIZ_WERROR=ON
cmake --build --preset fuzz -j"$(nproc)"

run() { # target seed-folder [libFuzzer options]
    local target=$1 seeds=$2
    shift 2
    local work=build/fuzz/corpus/$target
    mkdir -p "$work" build/fuzz/artifacts
    echo "== $target: $seconds s"
    # New inputs go to the first folder, so the committed seeds stay as they are.
    "build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" "$@" \
        "$work" "$seeds"
}

# The quiz's own document of question 12 is a seed as it is.
mkdir -p build/fuzz/corpus/rtf_reader_fuzz
cp assets/answer_document.rtf build/fuzz/corpus/rtf_reader_fuzz/
run rtf_reader_fuzz fuzz/corpus/rtf -dict=fuzz/rtf.dict
run answer_check_fuzz fuzz/corpus/answers
echo "fuzz: no crash and no sanitizer report"

#!/usr/bin/env bash
# Prints, after a CTest run in BUILD-DIR that failed, why each failed test failed: the
# lines of its output that name a failure (the scripts' "FAIL [step]" lines, QtTest's and
# GoogleTest's, sanitizer summaries), or its last lines where none does. A failed run's log
# is long, and the reason of a test that ran early is far from its end, where a reader
# looks first.
#
# Usage: failed-test-reasons.sh BUILD-DIR
set -euo pipefail

log="${1:?usage: $0 BUILD-DIR}/Testing/Temporary/LastTest.log"
[[ -r $log ]] || exit 0

awk '
    function report(  i, first) {
        print "=== why " name " failed:"
        if (count > 0) {
            first = count > 40 ? count - 40 : 0
            for (i = first; i < count; i++) print "  " named[i]
        } else {
            first = lines > 15 ? lines - 15 : 0
            for (i = first; i < lines; i++) print "  " tail[i % 15]
        }
    }
    /^[0-9]+\/[0-9]+ Test: / { name = $3; count = 0; lines = 0; next }
    /^Output:$/ { reading = 1; getline; next } # and the rule under it
    /^<end of output>$/ { reading = 0; awaiting = 1; next }
    reading {
        if ($0 ~ /FAIL|Failure|failed|[Ee]rror:|ERROR|SUMMARY:|[Tt]imeout|quiz_under_orca:/)
            named[count++] = $0
        tail[lines++ % 15] = $0
        next
    }
    awaiting && /^Test [A-Z]/ {
        awaiting = 0
        if ($0 != "Test Passed.") report()
    }
' "$log"

#!/usr/bin/env bash
# Renders each manual page as man shows it on a UTF-8 terminal and fails on every warning
# of the formatter: a macro it does not know or a character it cannot set drops text from
# the page, such as the line a teacher copies into BRLTTY's settings for a braille reader.
#
# Usage: validate_manual_pages.sh PAGE...
set -euo pipefail

status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [[ -n $warnings ]]; then
        echo "$page:" >&2
        echo "$warnings" >&2
        status=1
    fi
done
exit "$status"

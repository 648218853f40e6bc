#!/usr/bin/env bash
# Validates the quiz's metainfo with appstreamcli at its most pedantic, offline, and fails
# on every finding but the two below, each kept for its reason.
#
# Usage: validate_metainfo.sh METAINFO-FILE
set -euo pipefail

readonly ACCEPTED=(
    # The id is also the desktop entry's name and the running quiz's app id on Wayland;
    # AppStream rates its capitals pedantic only, as in many desktops' own ids.
    "cid-contains-uppercase-letter org.example.LightQuantaQuiz"
    # <developer id><name> replaces <developer_name>; Debian 12's AppStream 0.16 predates it.
    "unknown-tag developer"
)

report=$(appstreamcli validate --no-net --pedantic "$1") || {
    echo "$report" >&2
    exit 1
}
findings=()
while IFS= read -r line; do
    # "X: component:line: tag argument": the tag and its argument, without the place.
    [[ $line =~ ^[EWIP]:\ [^:]+:[0-9]*:\ (.*)$ ]] || continue
    finding=${BASH_REMATCH[1]}
    accepted=no
    for known in "${ACCEPTED[@]}"; do
        [[ $finding == "$known" ]] && accepted=yes
    done
    [[ $accepted == yes ]] || findings+=("$line")
done <<<"$report"
if ((${#findings[@]} > 0)); then
    printf '%s\n' "${findings[@]}" >&2
    exit 1
fi
echo "$1: no finding but the accepted ones"

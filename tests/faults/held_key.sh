#!/usr/bin/env bash
# Holds a key for two seconds on a window of the real quiz whose button has the focus, on a
# private Xvfb with the server's own auto-repeat, and checks that exactly one question was
# submitted: the next window is shown and none after it. Three holds in a row, on Form4,
# Form5 and Form6, so a second hold after the release submits again; the next window opens
# on its button each time, so every repeat of the held key reaches a button. With "busy",
# every processor runs a busy loop meanwhile: the load under which the toolkit may take a
# repeated key for a new press.
#
# Usage: held_key.sh PATH-TO-light-quanta-quiz KEY LOAD
#   KEY   Return, KP_Enter or space (an X key name, as xdotool takes it)
#   LOAD  idle or busy
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), xdotool.

set -u -o pipefail

app=${1:-}
key=${2:-}
load=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

readonly HOLD_SECONDS=2
readonly LOAD_SECONDS=60  # the busy loops end by themselves even if this script is killed

case_label="$key $load"

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz KEY LOAD (got '${app}')"
[[ $key =~ ^(Return|KP_Enter|space)$ ]] || fail "unknown key '$key'"
[[ $load =~ ^(idle|busy)$ ]] || fail "unknown load '$load'"
require_commands Xvfb xdpyinfo xdotool
work=$(mktemp -d "${TMPDIR:-/tmp}/held_key.XXXXXX") || exit 1
clean_up_on_exit

start_quiz_privately "$app"

for n in 4 5 6 7; do
    field_first "$n" && fail "window $n opens in the field: a repeat there would press nothing"
done

# Questions 1 to 3 submitted empty: a Tab first where the window opens in the field.
for n in 1 2 3; do
    step="question $n"
    wid=$(wait_for_window "$n") || exit 1
    give_focus "$wid"
    if field_first "$n"; then
        xdotool key Tab Return
    else
        xdotool key Return
    fi || fail "xdotool could not send the keys"
done

if [[ $load == busy ]]; then
    for ((core = 0; core < $(nproc); core++)); do
        (
            end=$((SECONDS + LOAD_SECONDS))
            while ((SECONDS < end)); do :; done
        ) &
        started+=("$!")
    done
fi

for n in 4 5 6; do
    step="hold $key on window $n"
    wid=$(wait_for_window "$n") || exit 1
    wait_until_hidden $((n - 1))
    give_focus "$wid"
    xdotool keydown "$key" || fail "xdotool could not press $key"
    sleep "$HOLD_SECONDS"
    xdotool keyup "$key" || fail "xdotool could not release $key"
    shown=$(window_shown_after "$n") || exit 1
    ((shown == n + 1)) ||
        fail "one hold submitted $((shown - n)) questions: \"$(title_of "$shown")\" is shown"
    wait_until_hidden "$n"
done
echo "ok: $key held for $HOLD_SECONDS s ($load) submitted one question each time, three times"

#!/usr/bin/env bash
# Double-clicks the button of the real quiz on a private Xvfb, with real pointer events, on
# form1, Form2 and Form3 in turn, the two clicks 50, 150 and 300 ms apart. The next window
# opens where the last one stood, with its button under the pointer: the first click must
# submit, the second nothing, so that each double click shows exactly the next window.
#
# Usage: double_click.sh PATH-TO-light-quanta-quiz
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), xdotool.

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

# The middle of each window's button, in pixels from its client area's top left corner:
# form1's button lies elsewhere, but its middle is inside Form2's button.
readonly -A BUTTON_MIDDLE=([1]="412 156" [2]="396 140" [3]="396 140")
readonly -A GAP_MS=([1]=50 [2]=150 [3]=300)
readonly READ_SECONDS=1 # a learner's single click comes after the double-click interval

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '${app}')"
require_commands Xvfb xdpyinfo xdotool
work=$(mktemp -d "${TMPDIR:-/tmp}/double_click.XXXXXX") || exit 1
clean_up_on_exit

start_quiz_privately "$app"

for n in 1 2 3; do
    step="double click on window $n, ${GAP_MS[$n]} ms"
    wid=$(wait_for_window "$n") || exit 1
    ((n > 1)) && wait_until_hidden $((n - 1))
    eval "$(xdotool getwindowgeometry --shell "$wid")" || fail "no geometry for the window"
    read -r x y <<<"${BUTTON_MIDDLE[$n]}"
    xdotool mousemove $((X + x)) $((Y + y)) || fail "xdotool could not move the pointer"
    sleep "$READ_SECONDS"
    xdotool click --repeat 2 --delay "${GAP_MS[$n]}" 1 || fail "xdotool could not click"
    shown=$(window_shown_after "$n") || exit 1
    ((shown == n + 1)) ||
        fail "a double click submitted $((shown - n)) questions: \"$(title_of "$shown")\" is shown"
done
echo "ok: each double click on the button submitted one question"

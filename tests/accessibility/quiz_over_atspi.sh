#!/usr/bin/env bash
# Plays the real quiz through the desktop accessibility bus (AT-SPI), as a screen reader
# would, twice with different answers: on a private Xvfb, a private D-Bus session bus and
# the accessibility bus and registry of at-spi2-core started on it. quiz_over_atspi.py
# reads each window from the tree, answers it through the field's editable text, presses
# the button through its action and reads the count from the result window; this script
# then closes the result window and checks that the program ends with status 0.
#
# Usage: quiz_over_atspi.sh PATH-TO-light-quanta-quiz
# Needs: Xvfb (xvfb); xdpyinfo (x11-utils); dbus-daemon (dbus-daemon); dbus-send (dbus-bin);
# at-spi-bus-launcher and at-spi2-registryd (at-spi2-core); python3 with pyatspi
# (python3-pyatspi) and with Xlib (python3-xlib); xdotool.

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x_tool="$here/../e2e/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_over_atspi.XXXXXX") || exit 1
keep_work="logs"
clean_up_on_exit

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '${app}')"
require_commands Xvfb xdpyinfo xdotool
python=$(python_with "pyatspi, Xlib" "python3-pyatspi, python3-xlib") || exit 1

private_session

step="start Xvfb"
start_private_xvfb
start_private_accessibility

result_window() { # print the X id of the one visible window titled Результат
    local id
    id=$(xdotool search --onlyvisible --name '^Результат$' 2>/dev/null) && [[ $id =~ ^[0-9]+$ ]] &&
        echo "$id"
}

# play RUN "ANSWERS": start the quiz, let the driver answer all fifteen windows and read the
# count, then close the result window as a window manager would and expect status 0.
play() {
    local run=$1 answers=$2 wid
    step="$run: play"
    play_over_atspi "$python" "$app" "$work/$run.log" "$answers"

    step="$run: close the result window"
    wid=$(wait_until "no one X window titled Результат was visible" result_window) || exit 1
    "$python" "$x_tool" close "$wid" || fail "could not send WM_DELETE_WINDOW"
    quiz_ends_in_time || fail "the program is still running $EXIT_SECONDS s after the close"
    reap_quiz
    echo "ok: $run; the program exited with 0"
}

play all-right "${QUIZ_KEY[*]}"
# Wrong on questions 1 and 8 and nothing typed on 12: 12 right.
play wrong-1-8-empty-12 "2 1 2 3 1 3 1 3 1 1 2 - 3 2 2"

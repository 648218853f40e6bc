#!/usr/bin/env bash
# Submits every window of the real quiz by Return in a desktop session on Wayland, mutter's
# or KWin's (desktop_on_wayland.sh), with every key a user's key through the compositor,
# and Return held down for no time, for 15 ms and for 30 ms: Return presses the button as
# it goes down, so its release falls into the change of windows, where no window of the
# quiz has the keyboard and none sees it. Each stroke must move on by exactly one window
# (held_return_on_wayland.py), the result window must show 0, and the quiz must have
# printed nothing on its error output. Last, Return held for two seconds on Form2, while
# the toolkit repeats it, must submit that one window. No screen reader runs: the states of
# the windows and of the button are read from the accessibility tree.
#
# Usage: held_return_on_wayland.sh PATH-TO-light-quanta-quiz gnome|kde
# Needs what desktop_on_wayland.sh needs; dbus-daemon (dbus-daemon); at-spi2-core; python3
# with pyatspi (python3-pyatspi), gi (python3-gi) and Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
desktop=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
# shellcheck source=SCRIPTDIR/desktop_on_wayland.sh
source "$here/desktop_on_wayland.sh"

readonly PLAY_SECONDS=120 # fifteen windows, each waited on, on a busy machine
readonly HOLDS="0 15 30 long"

[[ -n $app && -x $app && $desktop =~ ^(gnome|kde)$ ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz gnome|kde (got '$app' '$desktop')"
python=$(python_with "pyatspi, gi, Xlib" "python3-pyatspi, python3-gi, python3-xlib") || exit 1
require_desktop_on_wayland "$desktop"

work=$(mktemp -d "${TMPDIR:-/tmp}/held_return_on_wayland.XXXXXX") || exit 1
keep_work="logs"
clean_up_on_exit

private_session
wayland_session_environment
start_private_accessibility
start_desktop_on_wayland "$desktop"
# Qt's own switch: the quiz shows itself to the bus even though no screen reader asked.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export PYTHONPATH=$KEY_SOURCES${PYTHONPATH:+:$PYTHONPATH}

for hold in $HOLDS; do
    case_label="Return held $hold ms"
    timeout "$PLAY_SECONDS" "$python" "$here/held_return_on_wayland.py" "$key_source" \
        "$work/keyboard" "$hold" 2>"$work/driver.log" &
    driver=$!
    start_quiz_after_keyboard "$driver"
    wait "$driver" || fail "a stroke was lost or the driver failed: $(cat "$work/driver.log")"
    step="the program's error output"
    [[ -s $work/quiz-errors.log ]] && fail "the program printed on its error output"
    stop "$app_pid"
    app_pid=""
done
echo "ok: on $desktop on Wayland every Return moved on by one window, held for $HOLDS ms"

#!/usr/bin/env bash
# Lists the accessibility events that each step of the real quiz sends to a screen reader
# and holds them to the lean set (step_events.py): on a private Xvfb, a private session bus
# and the accessibility bus and registry of at-spi2-core started on it, the bus told that a
# screen reader runs, as Orca tells it, and the quiz started as a learner starts it.
#
# Usage: step_events.sh PATH-TO-light-quanta-quiz
# Needs: Xvfb (xvfb); xdpyinfo (x11-utils); dbus-daemon (dbus-daemon); dbus-send (dbus-bin);
# at-spi2-core; python3 with the Atspi bindings (gir1.2-atspi-2.0, python3-gi) and Xlib
# (python3-xlib).

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

readonly PLAY_SECONDS=150 # sixteen windows, each waited on until the quiz is quiet

work=$(mktemp -d "${TMPDIR:-/tmp}/step_events.XXXXXX") || exit 1
keep_work="logs"
clean_up_on_exit

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '${app}')"
require_commands Xvfb xdpyinfo
python=$(python_with "gi, Xlib" "python3-gi, python3-xlib") || exit 1

private_session
step="start Xvfb"
start_private_xvfb
start_private_accessibility
# The quiz starts as a learner starts it, without Qt's switch for the accessibility bus.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON

step="tell the bus that a screen reader runs"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
    string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
    fail "the bus launcher did not take ScreenReaderEnabled"

step="play"
timeout "$PLAY_SECONDS" "$python" "$here/step_events.py" "$app" 2>"$work/driver.log" ||
    fail "the steps sent more than the lean set, or the driver failed (see driver.log)"

#!/usr/bin/env bash
# Plays the real quiz natively on Wayland: Qt's wayland platform under weston's headless
# backend, which has no screen and no input device, with a private session bus and the
# accessibility bus on it. quiz_over_atspi.py reads form1 and its client size from the
# accessibility tree, answers every window through the field's editable text, presses the
# button through its action and reads the count in the result window. Weston's own log of
# the protocol then shows what a desktop sees: form1 came up with the app id that is the
# desktop entry's name, and so did every other window. Last, the quiz starts once more as on
# GNOME's Wayland session, where DISPLAY names Xwayland too: under strace it must open no
# connection to an X server, for a compositor that starts Xwayland on demand would start
# one for nothing.
#
# Usage: quiz_under_weston.sh PATH-TO-light-quanta-quiz PATH-TO-DESKTOP-ENTRY
# Needs: weston; qt6-wayland; strace; python3 with pyatspi (python3-pyatspi); dbus-daemon
# (dbus-daemon); dbus-send (dbus-bin); at-spi-bus-launcher and at-spi2-registryd
# (at-spi2-core).

set -u -o pipefail

app=${1:-}
entry=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

readonly SOCKET=quiz-wayland
readonly ANSWERS="${QUIZ_KEY[*]}" # all right

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_under_weston.XXXXXX") || exit 1
keep_work="logs"
clean_up_on_exit

[[ -n $app && -x $app && $entry == *.desktop && -f $entry ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz PATH-TO-DESKTOP-ENTRY (got '$app' '$entry')"
require_commands weston strace
python=$(python_with pyatspi python3-pyatspi) || exit 1
app_id=$(basename "$entry" .desktop)

# Wayland only: without an X display Qt cannot fall back to X11 unseen.
private_session
unset DISPLAY
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$SOCKET

step="start weston"
# The protocol scope logs every request of every client, the quiz's app ids among them.
weston --backend=headless-backend.so --socket="$SOCKET" --no-config --idle-time=0 \
    --logger-scopes=log,proto --log="$work/weston.log" >"$work/weston-output.log" 2>&1 &
started+=($!)
wait_until "weston opened no socket" test -S "$XDG_RUNTIME_DIR/$SOCKET"

start_private_accessibility

step="play"
play_over_atspi "$python" "$app" "$work/quiz.log" "$ANSWERS"

step="the compositor's view"
# Lines such as: ... rq xdg_toplevel@14.set_app_id("org.example.LightQuantaQuiz")
toplevel_of() { # title: the object of the toplevel that was given that title
    sed -n "s/.* rq \\(xdg_toplevel@[0-9]*\\)\\.set_title(\"$1\")\$/\\1/p" "$work/weston.log" |
        head -n 1
}
app_id_of() { # toplevel object
    sed -n "s/.* rq $1\\.set_app_id(\"\\(.*\\)\")\$/\\1/p" "$work/weston.log" | head -n 1
}
form1=$(toplevel_of "$(title_of 1)")
[[ -n $form1 ]] || fail "weston saw no window titled \"$(title_of 1)\""
[[ $(app_id_of "$form1") == "$app_id" ]] ||
    fail "form1's app id is '$(app_id_of "$form1")', not the desktop entry's '$app_id'"
result=$(toplevel_of "$(title_of 16)")
[[ -n $result ]] || fail "weston saw no window titled \"$(title_of 16)\""
others=$(sed -n 's/.* rq xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$work/weston.log" |
    sort -u)
[[ $others == "$app_id" ]] || fail "the windows' app ids are: $others"
echo "ok: on Wayland, form1 and every other window came up as $app_id"

step="no X on Wayland"
form1_titles() { grep -c "set_title(\"$(title_of 1)\")" "$work/weston.log"; }
shown_before=$(form1_titles)
# A display that a server could answer on: the connection must not even be tried.
trace=$work/connect.trace
env DISPLAY=:0 XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland \
    strace -f -qq -e trace=connect -o "$trace" -- "$app" >"$work/quiz-gnome.log" 2>&1 &
tracer=$!
started+=("$tracer")
shown_again() { (($(form1_titles) > shown_before)); }
wait_until "form1 did not come up again" shown_again
# The tracer ends with the quiz.
app_pid=$(pgrep -P "$tracer" -n) || fail "the quiz is not running under strace"
stop "$app_pid"
app_pid=""
wait "$tracer" 2>/dev/null
x_connects=$(grep -E 'connect\(.*X11-unix' "$trace")
[[ -z $x_connects ]] || fail "on Wayland the quiz connected to an X server: $x_connects"
echo "ok: on Wayland with DISPLAY also set, the quiz opened no X connection"

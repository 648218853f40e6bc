#!/usr/bin/env bash
# Plays the real quiz through the desktop accessibility bus (AT-SPI), as a screen reader
# would, twice with different answers: on a private Xvfb, a private D-Bus session bus and
# the accessibility bus and registry of at-spi2-core started on it. quiz_over_atspi.py
# reads each window from the tree, answers it through the field's editable text, presses
# the button through its action and reads the count from the result window; this script
# then closes the result window and checks that the program ends with status 0.
#
# Usage: quiz_over_atspi.sh PATH-TO-light-quanta-quiz
# Needs: Xvfb (xvfb); dbus-daemon (dbus-daemon); dbus-send (dbus-bin); at-spi-bus-launcher
# and at-spi2-registryd (at-spi2-core); python3 with pyatspi (python3-pyatspi) and with
# Xlib (python3-xlib); xdotool.

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
driver="$here/quiz_over_atspi.py"
x_tool="$here/../e2e/x_window_tool.py"
step="setup"

readonly LAUNCHER=/usr/libexec/at-spi-bus-launcher
readonly REGISTRY=/usr/libexec/at-spi2-registryd
readonly WAIT_SECONDS=10
readonly PLAY_SECONDS=45 # with the set-up waits, well inside CTest's 180 s
readonly EXIT_SECONDS=5

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_over_atspi.XXXXXX") || exit 1
started=() # every process this script started, stopped in reverse order at the end
app_pid=""
a11y_daemon="" # the launcher's bus daemon, which the launcher stops unless it is killed itself

fail() {
    echo "FAIL [$step]: $*" >&2
    exit 1
}

# A child that has exited stays a zombie until waited for, so kill -0 cannot tell.
running() {
    local state
    [[ -r /proc/$1/stat ]] || return 1
    read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
    [[ $state != Z ]]
}

stop() { # pid: end a process we started, forcibly if it does not go
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 20; i++)); do
        running "$pid" || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

cleanup() {
    local status=$? i
    trap - EXIT INT TERM HUP
    [[ -n $app_pid ]] && stop "$app_pid"
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        stop "${started[i]}"
    done
    [[ -n $a11y_daemon ]] && stop "$a11y_daemon"
    if ((status == 0)); then
        rm -rf "$work"
    else
        echo "logs kept in $work" >&2
        for log in "$work"/*.log; do
            [[ -s $log ]] && { echo "--- $log"; cat "$log"; } >&2
        done
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

wait_until() { # what command...: run the command until it succeeds, for WAIT_SECONDS at most
    local what=$1 i
    shift
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what within $WAIT_SECONDS s"
}

first_line_of() { # file: print its first whole line, fail if there is none yet
    local line
    IFS= read -r line <"$1" && [[ -n $line ]] && echo "$line"
}

owned() { # bus-address name: whether someone owns the name on that bus
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null | grep -q true
}

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '${app}')"
for command in Xvfb dbus-daemon dbus-send xdotool "$LAUNCHER" "$REGISTRY"; do
    command -v "$command" >/dev/null || fail "$command is not installed"
done
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import pyatspi, Xlib' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[[ -n $python ]] || fail "no python3 can import pyatspi and Xlib (python3-pyatspi, python3-xlib)"

# Nothing of the desktop this may run in may leak in: every bus and the display are ours.
unset WAYLAND_DISPLAY SESSION_MANAGER AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
# The launcher reads its settings from memory, so no settings service is started for it.
export XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory
mkdir -m 700 "$XDG_RUNTIME_DIR"

step="start Xvfb"
# -displayfd lets the server pick a free display itself, so parallel runs cannot collide.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
started+=($!)
display_number=$(wait_until "Xvfb named no display" first_line_of "$work/display") || exit 1
export DISPLAY=":$display_number"
# Wait until the server really takes clients before the quiz connects to it.
for ((i = 0; i < WAIT_SECONDS * 20; i++)); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY takes no clients"

step="start the session bus"
: >"$work/session-bus"
dbus-daemon --session --nofork --print-address=3 3>"$work/session-bus" \
    >"$work/session-bus.log" 2>&1 &
started+=($!)
DBUS_SESSION_BUS_ADDRESS=$(
    wait_until "the session bus gave no address" first_line_of "$work/session-bus"
) || exit 1
export DBUS_SESSION_BUS_ADDRESS

step="start the accessibility bus"
"$LAUNCHER" --launch-immediately >"$work/launcher.log" 2>&1 &
started+=($!)
# Asked before the launcher owns its name, the session bus would start another one.
wait_until "the launcher did not take org.a11y.Bus" owned "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus
a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>>"$work/launcher.log" | tr -d ' ')
[[ $a11y_bus == unix:* ]] || fail "the launcher gave no accessibility bus address ('$a11y_bus')"
read -r _ a11y_daemon < <(dbus-send --bus="$a11y_bus" --print-reply=literal \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus)
[[ $a11y_daemon =~ ^[0-9]+$ ]] || fail "the accessibility bus did not tell its process"

step="start the registry"
# Started here rather than on demand by the bus, so that it is ours to stop.
"$REGISTRY" >"$work/registry.log" 2>&1 &
started+=($!)
wait_until "the registry did not take its name" owned "$a11y_bus" org.a11y.atspi.Registry

result_window() { # print the X id of the one visible window titled Результат
    local id
    id=$(xdotool search --onlyvisible --name '^Результат$' 2>/dev/null) && [[ $id =~ ^[0-9]+$ ]] &&
        echo "$id"
}

# play RUN "ANSWERS": start the quiz, let the driver answer all fifteen windows and read the
# count, then close the result window as a window manager would and expect status 0.
play() {
    local run=$1 answers=$2 wid i status
    step="$run: play"
    # Qt's own switch: the quiz shows itself to the bus even though no screen reader asked.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$app" >"$work/$run.log" 2>&1 &
    app_pid=$!
    timeout "$PLAY_SECONDS" "$python" "$driver" "$app_pid" "$answers" ||
        fail "the driver failed or took longer than $PLAY_SECONDS s"

    step="$run: close the result window"
    wid=$(wait_until "no one X window titled Результат was visible" result_window) || exit 1
    "$python" "$x_tool" close "$wid" || fail "could not send WM_DELETE_WINDOW"
    for ((i = 0; i < EXIT_SECONDS * 10; i++)); do
        running "$app_pid" || break
        sleep 0.1
    done
    running "$app_pid" && fail "the program is still running $EXIT_SECONDS s after the close"
    wait "$app_pid"
    status=$?
    app_pid=""
    ((status == 0)) || fail "the program exited with status $status"
    echo "ok: $run; the program exited with 0"
}

play all-right "1 1 2 3 1 3 1 2 1 1 2 1 3 2 2"
# Wrong on questions 1 and 8 and nothing typed on 12: 12 right.
play wrong-1-8-empty-12 "2 1 2 3 1 3 1 3 1 1 2 - 3 2 2"

# shellcheck shell=bash
# Sourced by the scripts that run the quiz on a private Xvfb: what they all need. A script
# sets step to name the stage a failure happens in, work to its scratch directory and
# app_pid to the quiz's process while the quiz runs; one that runs as one of several cases
# side by side sets case_label, so that a failure names its case too.

readonly WAIT_SECONDS=10 # for a window or a server to appear
readonly EXIT_SECONDS=5  # for the quiz to end once its last window is closed
readonly SETTLE_SECONDS=1 # for a window that one input too many would show to appear
step="setup"
case_label=""
work=""
started=()      # the helper processes started, stopped newest first at the end
app_pid=""
keep_work=""    # what a failure leaves in work for a look; if nothing, work goes too
xvfb_options=() # more options for Xvfb, for a script that needs them
failure=""      # what failed, said again after the logs that a failure prints

fail() { # message: name the step that failed and end the script with status 1
    failure="FAIL [${case_label:+$case_label: }$step]: $*"
    echo "$failure" >&2
    exit 1
}

# What the quiz must show and score, from tests/quiz_facts.json: the right answers to
# questions 1..15, the titles of windows 1..16 and the windows that open with the caret in
# the field.
quiz_facts=$(dirname "${BASH_SOURCE[0]}")/quiz_facts.py
mapfile -t QUIZ_KEY < <(python3 "$quiz_facts" rightAnswers)
mapfile -t QUIZ_TITLES < <(python3 "$quiz_facts" titles)
mapfile -t QUIZ_FIELD_FIRST < <(python3 "$quiz_facts" fieldFirst)
((${#QUIZ_KEY[@]} == 15 && ${#QUIZ_TITLES[@]} == 16 && ${#QUIZ_FIELD_FIRST[@]} > 0)) ||
    fail "the quiz's facts could not be read from ${quiz_facts%.py}.json"
readonly QUIZ_KEY QUIZ_TITLES QUIZ_FIELD_FIRST

# A child that has exited stays a zombie until waited for, so kill -0 cannot tell.
running() { # pid
    local state
    # The process may end between any two looks; its going is an answer, not a message.
    { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
    [[ $state != Z ]]
}

stop() { # pid: end a process this script started, forcibly if it does not go
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 20; i++)); do
        running "$pid" || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

clean_up_on_exit() {
    trap end_session EXIT
    trap 'exit 130' INT TERM HUP # so that a signal, too, ends the script through end_session
}

end_session() { # the EXIT trap: on every way out, stop all that was started and tidy up
    local status=$? i log
    set +e # everything started must be stopped, whatever fails on the way
    trap - EXIT INT TERM HUP
    # The quiz first, then the helpers newest first, so that the X server goes last.
    [[ -n $app_pid ]] && stop "$app_pid"
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        stop "${started[i]}"
    done
    if [[ -z $work ]]; then
        :
    elif ((status == 0)); then
        rm -rf "$work"
    else
        [[ -n $keep_work ]] && echo "$keep_work kept in $work" >&2
        for log in "$work"/*.log; do
            [[ -s $log ]] && { echo "--- $log"; cat "$log"; } >&2
        done
        [[ -n $failure ]] && echo "$failure" >&2
        [[ -n $keep_work ]] || rm -rf "$work"
    fi
    exit "$status"
}

quiz_ends_in_time() { # whether the quiz ends within EXIT_SECONDS
    local i
    for ((i = 0; i < EXIT_SECONDS * 10; i++)); do
        running "$app_pid" || return 0
        sleep 0.1
    done
    ! running "$app_pid"
}

reap_quiz() { # the quiz has ended: fail unless with status 0
    local status
    wait "$app_pid"
    status=$?
    app_pid=""
    ((status == 0)) || fail "the program exited with status $status"
}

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

require_commands() { # command...
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null || fail "$command is not installed"
    done
}

# Prints a python3 that imports the modules; the first on PATH may be a virtual environment
# without Debian's packages.
python_with() { # "modules" "Debian packages"
    local candidate
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c "import $1" 2>/dev/null; then
            echo "$candidate"
            return 0
        fi
    done
    fail "no python3 can import $1 ($2)"
}

# The start of a script that plays the real quiz at $app with xdotool and x_window_tool.py:
# the commands it needs, a python3 for the tool in $python, and a scratch directory in
# $work named after the script.
prepare_x_run() { # script name
    [[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '${app}')"
    require_commands Xvfb xdpyinfo xdotool
    # shellcheck disable=SC2034 # for the calling script
    python=$(python_with Xlib "Debian package python3-xlib") || exit 1
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || fail "no temporary directory"
}

start_private_xvfb() { # and export DISPLAY once it takes clients
    local pid number="" i
    # -displayfd lets the server pick a free display itself, so parallel runs cannot collide.
    # -noreset: the server would otherwise reset when the readiness check's client leaves,
    # turn away the quiz that connects in that moment and drop the X resources set on it.
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "${xvfb_options[@]}" \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pid=$!
    started+=("$pid")
    # The number arrives as a whole line once the server accepts clients.
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        read -r number <"$work/display" && break
        number=""
        running "$pid" || fail "Xvfb ended at once"
        sleep 0.1
    done
    [[ $number =~ ^[0-9]+$ ]] || fail "Xvfb named no display within $WAIT_SECONDS s"
    export DISPLAY=":$number"
    # Wait until the server really takes clients before the quiz connects to it.
    for ((i = 0; i < WAIT_SECONDS * 20; i++)); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "Xvfb on $DISPLAY takes no clients"
}

# Keeps the quiz off the caller's desktop session: X only, a runtime directory of its own,
# no session bus to join and none to autolaunch (that forks a helper per run).
private_session() {
    unset WAYLAND_DISPLAY SESSION_MANAGER
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

start_quiz_privately() { # program: the quiz on a private Xvfb and session, its output logged
    step="start Xvfb"
    start_private_xvfb
    private_session
    step="start the program"
    "$1" >"$work/program.log" 2>&1 &
    app_pid=$!
}

title_of() { # question number, or 16 for the result window
    echo "${QUIZ_TITLES[$1 - 1]}"
}

field_first() { # question number: whether its window opens with the caret in the field
    [[ " ${QUIZ_FIELD_FIRST[*]} " == *" $1 "* ]]
}

visible_windows() { # title: ids of visible windows with exactly that title
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
            echo "$id"
        fi
    done
}

wait_for_window() { # number: print the id of its one visible window
    local title ids i
    title=$(title_of "$1")
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        ids=$(visible_windows "$title")
        if [[ -n $ids ]]; then
            [[ $ids == *$'\n'* ]] && fail "more than one window titled \"$title\" is visible"
            echo "$ids"
            return 0
        fi
        running "$app_pid" || fail "the program ended while \"$title\" was awaited"
        sleep 0.1
    done
    fail "no window titled \"$title\" became visible within $WAIT_SECONDS s"
}

wait_until_hidden() { # number
    local i
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        [[ -z $(visible_windows "$(title_of "$1")") ]] && return 0
        sleep 0.1
    done
    fail "\"$(title_of "$1")\" is still visible after the next window appeared"
}

give_focus() { # window id
    # With no window manager nobody else hands out the keyboard; do what one would.
    if [[ $(xdotool getwindowfocus 2>/dev/null) != "$1" ]]; then
        timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1
    fi
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] || fail "the window cannot get the keyboard focus"
}

owned() { # bus-address name: whether someone owns the name on that bus
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null | grep -q true
}

readonly ATSPI_LAUNCHER=/usr/libexec/at-spi-bus-launcher
readonly ATSPI_REGISTRY=/usr/libexec/at-spi2-registryd
readonly ATSPI_PLAY_SECONDS=45 # for the AT-SPI driver's whole run, well inside CTest's 180 s
ATSPI_DRIVER="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/accessibility/quiz_over_atspi.py"
readonly ATSPI_DRIVER

# start_session_bus NAME: a dbus-daemon of the session kind, logged to $work/NAME.log; its
# address is left in bus_address.
start_session_bus() {
    step="start the bus $1"
    : >"$work/$1"
    dbus-daemon --session --nofork --print-address=3 3>"$work/$1" >"$work/$1.log" 2>&1 &
    started+=($!)
    bus_address=$(wait_until "the bus $1 gave no address" first_line_of "$work/$1") || exit 1
}

# A session bus of our own, with the accessibility bus and registry of at-spi2-core on it,
# and DBUS_SESSION_BUS_ADDRESS exported; the accessibility bus's address is left in
# a11y_bus. After private_session and start_private_xvfb.
# Needs dbus-daemon (dbus-daemon), dbus-send (dbus-bin) and at-spi2-core.
start_private_accessibility() {
    local a11y_daemon
    require_commands dbus-daemon dbus-send "$ATSPI_LAUNCHER" "$ATSPI_REGISTRY"
    # Nothing of the desktop this may run in may leak in.
    unset AT_SPI_BUS_ADDRESS
    # The launcher reads its settings from memory, so no settings service is started for it.
    export GSETTINGS_BACKEND=memory

    start_session_bus session-bus
    export DBUS_SESSION_BUS_ADDRESS=$bus_address

    step="start the accessibility bus"
    "$ATSPI_LAUNCHER" --launch-immediately >"$work/launcher.log" 2>&1 &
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
    # Stopped last: the launcher ends its bus itself unless it has to be killed.
    started=("$a11y_daemon" "${started[@]}")

    step="start the registry"
    # Started here rather than on demand by the bus, so that it is ours to stop.
    "$ATSPI_REGISTRY" >"$work/registry.log" 2>&1 &
    started+=($!)
    wait_until "the registry did not take its name" owned "$a11y_bus" org.a11y.atspi.Registry
}

# play_over_atspi PYTHON APP LOG "ANSWERS": start the quiz with its accessibility on and let
# quiz_over_atspi.py answer all fifteen windows and read the count; app_pid is the quiz.
# After start_private_accessibility.
play_over_atspi() {
    # Qt's own switch: the quiz shows itself to the bus even though no screen reader asked.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" >"$3" 2>&1 &
    app_pid=$!
    timeout "$ATSPI_PLAY_SECONDS" "$1" "$ATSPI_DRIVER" "$app_pid" "$4" ||
        fail "the driver failed or took longer than $ATSPI_PLAY_SECONDS s"
}

window_shown_after() { # number: wait until a later window shows, settle, print the last shown
    local i later last
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        for ((later = $1 + 1; later <= 16; later++)); do
            if [[ -n $(visible_windows "$(title_of "$later")") ]]; then
                sleep "$SETTLE_SECONDS"
                for ((last = 16; last > $1; last--)); do
                    [[ -n $(visible_windows "$(title_of "$last")") ]] && break
                done
                echo "$last"
                return 0
            fi
        done
        running "$app_pid" || fail "the program ended"
        sleep 0.1
    done
    fail "no window after \"$(title_of "$1")\" became visible within $WAIT_SECONDS s"
}

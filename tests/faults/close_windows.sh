#!/usr/bin/env bash
# Closes one window of the real quiz on a private Xvfb, as a window manager's close button
# does (WM_DELETE_WINDOW), at one point of a run. The program must then end by itself
# within a few seconds with status 0, printing nothing on stdout or stderr. Closing a
# window that an answer has already hidden must leave the quiz going on the window shown.
#
# Usage: close_windows.sh PATH-TO-light-quanta-quiz CASE
#   form1         close form1 at once
#   FormN         N from 2 to 16: answer the questions before it, type its answer without
#                 submitting it (the result window has none), then close it
#   hidden-form1  answer question 1, close the hidden form1, answer question 2, close Form3
# Needs: Xvfb (xvfb), xdotool, python3 with Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
case_name=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$here/../e2e/x_window_tool.py"
step="setup"

readonly KEY=(1 1 2 3 1 3 1 2 1 1 2 1 3 2 2) # the right answers to questions 1..15
readonly FIELD_FIRST=" 1 3 8 "                # windows that open with the caret in the field
readonly WAIT_SECONDS=10
readonly EXIT_SECONDS=5

work=$(mktemp -d "${TMPDIR:-/tmp}/close_windows.XXXXXX") || exit 1
xvfb_pid=""
app_pid=""

fail() {
    echo "FAIL [$case_name: $step]: $*" >&2
    exit 1
}

# A child that has exited stays a zombie until waited for, so kill -0 cannot tell.
running() {
    local state
    [[ -r /proc/$1/stat ]] || return 1
    read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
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

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    [[ -n $app_pid ]] && stop "$app_pid"
    [[ -n $xvfb_pid ]] && stop "$xvfb_pid"
    if ((status == 0)); then
        rm -rf "$work"
    else
        for log in "$work"/*.log; do
            [[ -s $log ]] && { echo "--- $log"; cat "$log"; } >&2
        done
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz CASE (got '${app}')"
if [[ $case_name == form1 ]]; then
    close_at=1
elif [[ $case_name =~ ^Form([2-9]|1[0-6])$ ]]; then
    close_at=${BASH_REMATCH[1]}
elif [[ $case_name != hidden-form1 ]]; then
    fail "unknown case '$case_name'"
fi
for command in Xvfb xdotool; do
    command -v "$command" >/dev/null || fail "$command is not installed"
done
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import Xlib' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[[ -n $python ]] || fail "no python3 can import Xlib (Debian package python3-xlib)"

step="start Xvfb"
# -displayfd lets the server pick a free display itself, so parallel runs cannot collide.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_number=""
for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    read -r display_number <"$work/display" && break
    display_number=""
    running "$xvfb_pid" || fail "Xvfb ended at once"
    sleep 0.1
done
[[ $display_number =~ ^[0-9]+$ ]] || fail "Xvfb named no display within $WAIT_SECONDS s"
export DISPLAY=":$display_number"
# Wait until the server really takes clients before the quiz connects to it.
for ((i = 0; i < WAIT_SECONDS * 20; i++)); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY takes no clients"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
# A private runtime directory, so that Qt has no reason to print anything.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

title_of() { # question number, or 16 for the result window
    if (($1 <= 4)); then
        echo "вопрос $1"
    elif (($1 <= 15)); then
        echo "Вопрос $1"
    else
        echo "Результат"
    fi
}

visible_windows() { # title: ids of visible windows with exactly that title
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && echo "$id"
    done
}

count_visible() { # the number of visible windows of the quiz
    local n count=0
    for ((n = 1; n <= 16; n++)); do
        [[ -n $(visible_windows "$(title_of "$n")") ]] && ((count += 1))
    done
    echo "$count"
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

type_answer() { # number window-id: the right answer into the field, the focus left there
    give_focus "$2"
    if [[ $FIELD_FIRST != *" $1 "* ]]; then
        xdotool key Tab || fail "xdotool could not send the keys"
    fi
    xdotool type "${KEY[$1 - 1]}" || fail "xdotool could not send the keys"
}

answer() { # number: answer the question on its window and wait for the next one
    local wid
    step="question $1"
    wid=$(wait_for_window "$1") || exit 1
    type_answer "$1" "$wid"
    # Back to the button: on Form12 Tab from the field goes on to OLE1.
    if [[ $FIELD_FIRST == *" $1 "* ]]; then
        xdotool key Tab Return
    else
        xdotool key shift+Tab Return
    fi || fail "xdotool could not send the keys"
    wait_for_window $(($1 + 1)) >/dev/null || exit 1
    wait_until_hidden "$1"
}

close_window() { # window id
    "$python" "$tool" close "$1" || fail "could not send WM_DELETE_WINDOW"
}

expect_exit() {
    local i status
    step="after closing"
    for ((i = 0; i < EXIT_SECONDS * 10; i++)); do
        running "$app_pid" || break
        sleep 0.1
    done
    running "$app_pid" &&
        fail "the program is still running $EXIT_SECONDS s after the close, with $(count_visible) of its windows visible"
    wait "$app_pid"
    status=$?
    app_pid=""
    ((status == 0)) || fail "the program exited with status $status"
    [[ -s $work/stderr.log ]] && fail "the program wrote to stderr"
    [[ -s $work/stdout.log ]] && fail "the program wrote to stdout"
    echo "ok: $case_name: the program ended with status 0 and printed nothing"
}

step="start the program"
"$app" >"$work/stdout.log" 2>"$work/stderr.log" &
app_pid=$!

if [[ $case_name == hidden-form1 ]]; then
    step="question 1"
    form1=$(wait_for_window 1) || exit 1
    answer 1
    step="close the hidden form1"
    close_window "$form1"
    sleep 1
    running "$app_pid" || fail "the program ended when a hidden window was closed"
    [[ $(count_visible) == 1 && -n $(visible_windows "$(title_of 2)") ]] ||
        fail "Form2 is no longer the one window shown"
    answer 2
    step="close Form3"
    wid=$(wait_for_window 3) || exit 1
    close_window "$wid"
    expect_exit
    exit 0
fi

for ((n = 1; n < close_at; n++)); do
    answer "$n"
done
step="close window $close_at"
wid=$(wait_for_window "$close_at") || exit 1
((close_at <= 15)) && type_answer "$close_at" "$wid"
close_window "$wid"
expect_exit

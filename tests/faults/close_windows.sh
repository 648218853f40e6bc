#!/usr/bin/env bash
# Closes one window of the real quiz on a private Xvfb at one point of a run, as a window
# manager's close button does (WM_DELETE_WINDOW), or destroys it as another client can
# (xdotool windowclose). The program must then end by itself within a few seconds with
# status 0, printing nothing on stdout or stderr. Closing or destroying a window that an
# answer has already hidden must leave the quiz going on the window shown.
#
# Usage: close_windows.sh PATH-TO-light-quanta-quiz CASE [close|destroy]
#   form1         close form1 at once
#   FormN         N from 2 to 16: answer the questions before it, type its answer without
#                 submitting it (the result window has none), then close it
#   hidden-form1  answer question 1, close the hidden form1, answer question 2, close Form3
#   close (the default) asks the window to close; destroy destroys it instead
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), xdotool, python3 with Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
case_name=${2:-}
how=${3:-close}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$here/../e2e/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
case_label="$case_name, $how"


work=$(mktemp -d "${TMPDIR:-/tmp}/close_windows.XXXXXX") || exit 1

clean_up_on_exit

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz CASE (got '${app}')"
if [[ $case_name == form1 ]]; then
    close_at=1
elif [[ $case_name =~ ^Form([2-9]|1[0-6])$ ]]; then
    close_at=${BASH_REMATCH[1]}
elif [[ $case_name != hidden-form1 ]]; then
    fail "unknown case '$case_name'"
fi
[[ $how == close || $how == destroy ]] || fail "unknown way '$how' to end a window"
require_commands Xvfb xdpyinfo xdotool
python=$(python_with Xlib "Debian package python3-xlib") || exit 1

step="start Xvfb"
start_private_xvfb
private_session

count_visible() { # the number of visible windows of the quiz
    local n count=0
    for ((n = 1; n <= 16; n++)); do
        [[ -n $(visible_windows "$(title_of "$n")") ]] && ((count += 1))
    done
    echo "$count"
}

type_answer() { # number window-id: the right answer into the field, the focus left there
    give_focus "$2"
    if ! field_first "$1"; then
        xdotool key Tab || fail "xdotool could not send the keys"
    fi
    xdotool type "${QUIZ_KEY[$1 - 1]}" || fail "xdotool could not send the keys"
}

answer() { # number: answer the question on its window and wait for the next one
    local wid
    step="question $1"
    wid=$(wait_for_window "$1") || exit 1
    type_answer "$1" "$wid"
    # Back to the button: on Form12 Tab from the field goes on to OLE1.
    if field_first "$1"; then
        xdotool key Tab Return
    else
        xdotool key shift+Tab Return
    fi || fail "xdotool could not send the keys"
    wait_for_window $(($1 + 1)) >/dev/null || exit 1
    wait_until_hidden "$1"
}

close_window() { # window id
    if [[ $how == destroy ]]; then
        xdotool windowclose "$1" || fail "xdotool could not destroy the window"
    else
        "$python" "$tool" close "$1" || fail "could not send WM_DELETE_WINDOW"
    fi
}

expect_exit() {
    step="after closing"
    quiz_ends_in_time ||
        fail "the program is still running $EXIT_SECONDS s after the $how, with $(count_visible) of its windows visible"
    reap_quiz
    [[ -s $work/stderr.log ]] && fail "the program wrote to stderr"
    [[ -s $work/stdout.log ]] && fail "the program wrote to stdout"
    echo "ok: $case_label: the program ended with status 0 and printed nothing"
}

step="start the program"
"$app" >"$work/stdout.log" 2>"$work/stderr.log" &
app_pid=$!

if [[ $case_name == hidden-form1 ]]; then
    step="question 1"
    form1=$(wait_for_window 1) || exit 1
    answer 1
    step="$how the hidden form1"
    close_window "$form1"
    sleep 1
    running "$app_pid" || fail "the program ended at the $how of a hidden window"
    [[ $(count_visible) == 1 && -n $(visible_windows "$(title_of 2)") ]] ||
        fail "Form2 is no longer the one window shown"
    answer 2
    step="$how Form3"
    wid=$(wait_for_window 3) || exit 1
    close_window "$wid"
    expect_exit
    exit 0
fi

for ((n = 1; n < close_at; n++)); do
    answer "$n"
done
step="$how window $close_at"
wid=$(wait_for_window "$close_at") || exit 1
((close_at <= 15)) && type_answer "$close_at" "$wid"
close_window "$wid"
expect_exit

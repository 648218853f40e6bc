#!/usr/bin/env bash
# Plays the real quiz through on a private Xvfb with real (XTEST) key events, three times
# with different answers, and checks each window in turn, the count shown at the end and
# that closing the result window ends the program with status 0.
#
# X holds no text of Qt's labels, so the count is checked by its picture: runs that expect
# the same count must show identical pixels in the count label, runs that expect different
# counts must not, and two counts with the same tens digit (13 and 12 here) must match in
# that digit's columns, so a count of wrong answers (2, 3) fails. Every run uses the same
# server and the program's embedded font, so equal counts render pixel for pixel alike.
#
# Usage: quiz_under_xvfb.sh PATH-TO-light-quanta-quiz
# Needs: Xvfb (xvfb), xdotool, python3 with Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$here/x_window_tool.py"
step="setup"

readonly KEY=(1 1 2 3 1 3 1 2 1 1 2 1 3 2 2)   # the right answers to questions 1..15
readonly FIELD_FIRST=" 1 3 8 "                  # windows that open with the caret in the field
readonly WAIT_SECONDS=10
readonly EXIT_SECONDS=5
# The count label's box in the 285x156 result window.
readonly COUNT_BOX=(112 72 49 49)
# A digit at 30 points is 22 px wide, so counts with the same tens digit share this many columns.
readonly MIN_SHARED_COLUMNS=20

work=""
xvfb_pid=""
app_pid=""

fail() {
    echo "FAIL [$step]: $*" >&2
    exit 1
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
    local status=$?
    trap - EXIT INT TERM HUP
    [[ -n $app_pid ]] && stop "$app_pid"
    [[ -n $xvfb_pid ]] && stop "$xvfb_pid"
    if [[ -z $work ]]; then
        :
    elif ((status == 0)); then
        rm -rf "$work"
    else
        echo "logs and pictures kept in $work" >&2
        for log in "$work"/*.log; do
            [[ -s $log ]] && { echo "--- $log"; cat "$log"; } >&2
        done
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# A child that has exited stays a zombie until waited for, so kill -0 cannot tell.
running() {
    local state
    [[ -r /proc/$1/stat ]] || return 1
    read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
    [[ $state != Z ]]
}

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '${app}')"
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
work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_under_xvfb.XXXXXX") || fail "no temporary directory"

step="start Xvfb"
# -displayfd lets the server pick a free display itself, so parallel runs cannot collide.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
# The number arrives as a whole line once the server accepts clients.
display_number=""
for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    read -r display_number <"$work/display" && break
    display_number=""
    running "$xvfb_pid" || fail "Xvfb ended at once"
    sleep 0.1
done
[[ $display_number =~ ^[0-9]+$ ]] || fail "Xvfb named no display within $WAIT_SECONDS s"
export DISPLAY=":$display_number"
echo "Xvfb runs on display $DISPLAY"
# Wait until the server really takes clients before the quiz connects to it.
for ((i = 0; i < WAIT_SECONDS * 20; i++)); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY takes no clients"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
# Keep the program off the caller's desktop session: no session bus to join, and none to
# autolaunch (that forks a helper per run).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"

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

wait_for_window() { # title: print the id of the one visible window with that title
    local ids i
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        ids=$(visible_windows "$1")
        if [[ -n $ids ]]; then
            [[ $ids == *$'\n'* ]] && fail "more than one window titled \"$1\" is visible"
            echo "$ids"
            return 0
        fi
        running "$app_pid" || fail "the program ended while \"$1\" was awaited"
        sleep 0.1
    done
    fail "no window titled \"$1\" became visible within $WAIT_SECONDS s"
}

wait_until_hidden() { # title
    local i
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        [[ -z $(visible_windows "$1") ]] && return 0
        sleep 0.1
    done
    fail "\"$1\" is still visible after the next window appeared"
}

give_focus() { # window id
    # With no window manager nobody else hands out the keyboard; do what one would.
    if [[ $(xdotool getwindowfocus 2>/dev/null) != "$1" ]]; then
        timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1
    fi
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] || fail "the window cannot get the keyboard focus"
}

# play RUN "ANSWERS" FIRST_SUBMIT_KEY: answer all fifteen windows, leave the count's picture
# in $work/RUN.ppm and the expected count in $expected. Windows opening on the button are
# submitted alternately with space and Return, starting with FIRST_SUBMIT_KEY.
play() {
    local run=$1 submit=$3 n wid title answer
    local -a answers
    read -r -a answers <<<"$2"
    ((${#answers[@]} == 15)) || fail "run $run needs 15 answers"
    expected=0

    step="$run: start the program"
    "$app" >"$work/$run.log" 2>&1 &
    app_pid=$!

    for ((n = 1; n <= 15; n++)); do
        title=$(title_of "$n")
        answer=${answers[n - 1]}
        [[ $answer == "${KEY[n - 1]}" ]] && ((expected += 1))
        step="$run: question $n (\"$title\")"
        wid=$(wait_for_window "$title") || exit 1
        ((n > 1)) && wait_until_hidden "$(title_of $((n - 1)))"
        give_focus "$wid"
        if [[ $FIELD_FIRST == *" $n "* ]]; then
            xdotool type "$answer" && xdotool key Tab Return
        else
            xdotool key Tab && xdotool type "$answer" && xdotool key shift+Tab "$submit"
            [[ $submit == space ]] && submit=Return || submit=space
        fi || fail "xdotool could not send the keys"
    done

    step="$run: result window"
    wid=$(wait_for_window "$(title_of 16)") || exit 1
    wait_until_hidden "$(title_of 15)"
    # The count's box is only where it should be in a window of the right size.
    local size
    size=$(xdotool getwindowgeometry --shell "$wid" |
        awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w "x" h }')
    [[ $size == 285x156 ]] || fail "the window is $size, not 285x156"
    "$python" "$tool" grab "$wid" "${COUNT_BOX[@]}" "$work/$run.ppm" ||
        fail "the count label did not show its count"

    step="$run: close the result window"
    "$python" "$tool" close "$wid" || fail "could not send WM_DELETE_WINDOW"
    local i
    for ((i = 0; i < EXIT_SECONDS * 10; i++)); do
        running "$app_pid" || break
        sleep 0.1
    done
    running "$app_pid" && fail "the program is still running $EXIT_SECONDS s after the close"
    wait "$app_pid"
    local status=$?
    app_pid=""
    ((status == 0)) || fail "the program exited with status $status"
    echo "ok: $run answered, expecting $expected right answers; the program exited with 0"
}

runs=()
declare -A count_of
run() { # name "answers" first-submit-key
    play "$@"
    runs+=("$1")
    count_of[$1]=$expected
}
# Two ways to 13 right answers, with the submit keys swapped, and one to 12.
run wrong-4-13 "1 1 2 1 1 3 1 2 1 1 2 1 2 2 2" space
run wrong-1-12 "2 1 2 3 1 3 1 2 1 1 2 2 3 2 2" Return
run wrong-4-8-13 "1 1 2 1 1 3 1 1 1 1 2 1 2 2 2" space

step="compare the counts shown"
for ((i = 0; i < ${#runs[@]}; i++)); do
    for ((j = i + 1; j < ${#runs[@]}; j++)); do
        a=${runs[i]} b=${runs[j]}
        na=${count_of[$a]} nb=${count_of[$b]}
        pictures="$a.ppm and $b.ppm"
        if ((na == nb)); then
            cmp -s "$work/$a.ppm" "$work/$b.ppm" ||
                fail "$na right answers are shown differently ($pictures)"
            equal=yes
            continue
        fi
        cmp -s "$work/$a.ppm" "$work/$b.ppm" &&
            fail "$na and $nb right answers are shown alike ($pictures)"
        if ((na >= 10 && nb >= 10 && na / 10 == nb / 10)); then
            shared="" ink=""
            read -r shared ink < <("$python" "$tool" common-left "$work/$a.ppm" "$work/$b.ppm")
            if ! ((${shared:-0} >= MIN_SHARED_COLUMNS)) || [[ $ink != ink ]]; then
                fail "$na and $nb right answers do not show the same tens digit ($pictures: ${shared:-?} equal columns from the left, ${ink:-?})"
            fi
            shared_tens=yes
        fi
        differing=yes
    done
done
# Without both kinds of pair the comparisons above would prove little.
[[ -n ${equal:-} && -n ${differing:-} && -n ${shared_tens:-} ]] ||
    fail "the answers no longer give two equal counts and one sharing their tens digit"
echo "ok: equal counts are shown alike, and counts with the same tens digit differ only in the units"

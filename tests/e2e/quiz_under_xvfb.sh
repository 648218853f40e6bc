#!/usr/bin/env bash
# Plays the real quiz through on a private Xvfb with real (XTEST) key events, three times
# with different answers, and checks each window in turn, the count shown at the end and
# that closing the result window ends the program with status 0.
#
# X holds no text of Qt's labels, so the count is checked by its picture. Each run's count
# label must show the pixels that count_picture's result window shows for the right answers
# among those typed (tests/quiz_facts.json has the key): count_picture counts on a bank of
# its own, on the same server with the same faces, so the pictures match pixel for pixel
# only where the counts are equal. Between the runs, too, equal counts must show identical
# pixels, different counts must not, and two counts with the same tens digit (13 and 12
# here) must match in that digit's columns. Without count_picture, as against the installed
# package, whose tests have none, only the runs' pictures are compared with each other.
#
# Usage: quiz_under_xvfb.sh PATH-TO-light-quanta-quiz [PATH-TO-count_picture]
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), xdotool, python3 with Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
count_picture=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$here/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

# The count label's box in the 285x156 result window.
readonly COUNT_BOX=(112 72 49 49)
# A digit at 30 points is 22 px wide, so counts with the same tens digit share this many columns.
readonly MIN_SHARED_COLUMNS=20

keep_work="logs and pictures"
clean_up_on_exit

prepare_x_run quiz_under_xvfb
[[ -z $count_picture || -x $count_picture ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz [PATH-TO-count_picture] (got '${count_picture}')"

step="start Xvfb"
start_private_xvfb
echo "Xvfb runs on display $DISPLAY"
private_session

# grab_count PROGRAM PICTURE: the count label of PROGRAM's visible result window into
# PICTURE; then the window is closed and the program must end with status 0.
grab_count() {
    local wid size
    wid=$(wait_for_window 16) || exit 1
    # The count's box is only where it should be in a window of the right size.
    size=$(xdotool getwindowgeometry --shell "$wid" |
        awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w "x" h }')
    [[ $size == 285x156 ]] || fail "the window is $size, not 285x156"
    "$python" "$tool" grab "$wid" "${COUNT_BOX[@]}" "$2" ||
        fail "the count label did not show its count"
    "$python" "$tool" close "$wid" || fail "could not send WM_DELETE_WINDOW"
    quiz_ends_in_time || fail "$1 is still running $EXIT_SECONDS s after the close"
    reap_quiz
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
        [[ $answer == "${QUIZ_KEY[n - 1]}" ]] && ((expected += 1))
        step="$run: question $n (\"$title\")"
        wid=$(wait_for_window "$n") || exit 1
        ((n > 1)) && wait_until_hidden $((n - 1))
        give_focus "$wid"
        if field_first "$n"; then
            xdotool type "$answer" && xdotool key Tab Return
        else
            xdotool key Tab && xdotool type "$answer" && xdotool key shift+Tab "$submit"
            [[ $submit == space ]] && submit=Return || submit=space
        fi || fail "xdotool could not send the keys"
    done

    step="$run: result window, then its close"
    wait_for_window 16 >/dev/null || exit 1
    wait_until_hidden 15
    grab_count "the program" "$work/$run.ppm"
    echo "ok: $run answered, expecting $expected right answers; the program exited with 0"
}

# shown_alone COUNT: the picture of COUNT in the result window alone, in $work/count-COUNT.ppm.
shown_alone() {
    [[ -s $work/count-$1.ppm ]] && return 0
    step="the result window alone with $1"
    "$count_picture" "$1" >"$work/count-$1.log" 2>&1 &
    app_pid=$!
    grab_count count_picture "$work/count-$1.ppm"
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

if [[ -n $count_picture ]]; then
    for run in "${runs[@]}"; do
        shown_alone "${count_of[$run]}"
        step="compare $run's count with ${count_of[$run]}"
        cmp -s "$work/$run.ppm" "$work/count-${count_of[$run]}.ppm" ||
            fail "$run shows another count than its ${count_of[$run]} right answers ($run.ppm, count-${count_of[$run]}.ppm)"
    done
    echo "ok: every run shows the count of the right answers typed"
else
    echo "no count_picture: the counts are compared with each other only"
fi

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

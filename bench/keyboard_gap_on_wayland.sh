#!/usr/bin/env bash
# Strokes lost by hold time and the keyboard's gap at each change of windows, the quiz
# against the plain-Qt peer, in a GNOME session on Wayland under Orca: mutter 48 with
# Xwayland, every key a user's key through mutter's remote desktop, as the Orca runs on
# Wayland set it up (tests/wayland/desktop_on_wayland.sh). Every window is submitted by its
# key held for each time given, the quiz's by Return, the peer's by Space, whose release
# clicks a plain QPushButton that takes no Return; a stroke that does not move on is
# pressed again and counted lost (tests/wayland/held_return_on_wayland.py). With BUSY
# loops of `yes` beside it on the processors the script itself may run on (start it under
# `taskset -c 0,1` for two cores). With DESKTOP=kde, the same in a KDE session on Wayland,
# KWin with the keys through its fake input. The program's protocol log (WAYLAND_DEBUG) gives the
# gaps: from the keyboard's leaving one window to its entering the next (keyboard_gap.py).
#
# Usage: [PROGRAMS="quiz plain_window"] [DESKTOP=gnome|kde] keyboard_gap_on_wayland.sh BIN-DIR BUSY "HOLD-MS..."
#   BIN-DIR  the build's bin/, with bench_quiz and bench_plain_window (-DQUIZ_BUILD_BENCH=ON)
# Prints one line per program and hold: lost strokes of 15, the gaps' count, median and
# maximum in ms, and the releases the program never saw.
# Needs what tests/accessibility/quiz_under_orca_on_wayland.sh needs; mutter 48 or later,
# or KWin.

set -u -o pipefail

bin=${1:-}
busy=${2:-}
holds=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tests=$here/../tests
# shellcheck source=SCRIPTDIR/../tests/x_session.sh
source "$tests/x_session.sh"
# shellcheck source=SCRIPTDIR/../tests/accessibility/orca_session.sh
source "$tests/accessibility/orca_session.sh"
# shellcheck source=SCRIPTDIR/../tests/wayland/desktop_on_wayland.sh
source "$tests/wayland/desktop_on_wayland.sh"

readonly PLAY_SECONDS=200
desktop=${DESKTOP:-gnome}

[[ -x $bin/bench_quiz && -x $bin/bench_plain_window && $busy =~ ^[0-9]+$ && -n $holds &&
    $desktop =~ ^(gnome|kde)$ ]] ||
    fail "usage: $0 BIN-DIR BUSY \"HOLD-MS...\" (got '$bin' '$busy' '$holds')"
python=$(python_with "pyatspi, gi, Xlib" "python3-pyatspi, python3-gi, python3-xlib") || exit 1
require_desktop_on_wayland "$desktop"
require_orca

work=$(mktemp -d "${TMPDIR:-/tmp}/keyboard_gap_on_wayland.XXXXXX") || exit 1
keep_work="logs"
clean_up_on_exit

private_session
private_orca_home ru
start_orca_session_on_wayland "$desktop"
start_orca
export PYTHONPATH=$KEY_SOURCES${PYTHONPATH:+:$PYTHONPATH}
for ((i = 0; i < busy; i++)); do
    yes >/dev/null &
    started+=($!)
done

for program in ${PROGRAMS:-quiz plain_window}; do
    key=Return code=28
    [[ $program == plain_window ]] && key=space code=57
    for hold in $holds; do
        case_label="$program, $key held $hold ms"
        app=$bin/bench_$program
        timeout "$PLAY_SECONDS" "$python" "$tests/wayland/held_return_on_wayland.py" \
            "$key_source" "$work/keyboard" "$hold" count "$key" >"$work/driver.out" \
            2>"$work/driver.log" &
        driver=$!
        # The protocol log is the program's error output.
        WAYLAND_DEBUG=1 start_quiz_after_keyboard "$driver"
        wait "$driver" || fail "the driver failed: $(cat "$work/driver.log")"
        stop "$app_pid"
        app_pid=""
        lost=$(sed -n 's/^lost: \([0-9]*\) .*/\1/p' "$work/driver.out")
        gaps=$("$python" "$here/keyboard_gap.py" "$work/quiz-errors.log" "$code")
        echo "$desktop $program busy=$busy hold=$hold lost=$lost/15 $gaps"
    done
done

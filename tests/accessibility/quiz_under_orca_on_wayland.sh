#!/usr/bin/env bash
# Takes the real quiz by keyboard under Orca in a desktop session on Wayland, as Debian 13
# starts one (../wayland/desktop_on_wayland.sh): mutter or KWin with Xwayland, a session bus
# with the accessibility bus on it, a desktop that calls itself GNOME or KDE on Wayland, and
# Orca started before the quiz. The quiz starts as a learner starts it, with nothing to
# choose its platform, and must come up natively on Wayland, once the compositor's keyboard
# that the keys come through exists: mutter's remote desktop or KWin's fake input
# (quiz_under_orca_on_wayland.py). Every window is answered right. Orca must say every
# question with its answers and the control that has the focus on arrival, the field must
# hold each answer before its window is submitted, and the result window must show and Orca
# say the count of all fifteen. Then the result window is closed with Alt+F4, the
# compositor's own key for it: the quiz must end with status 0, having printed nothing on
# its error output. What Orca said on each window is printed. With "calm" the keys come at
# a calm learner's pace.
#
# Usage: quiz_under_orca_on_wayland.sh PATH-TO-light-quanta-quiz gnome|kde [calm]
# Needs what desktop_on_wayland.sh needs; orca; speech-dispatcher,
# speech-dispatcher-espeak-ng, libao4; xdotool; dbus-daemon (dbus-daemon); at-spi2-core;
# python3 with pyatspi (python3-pyatspi), gi (python3-gi) and Xlib (python3-xlib); pgrep
# (procps).

set -u -o pipefail

app=${1:-}
desktop=${2:-}
variant=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
# shellcheck source=SCRIPTDIR/orca_session.sh
source "$here/orca_session.sh"
# shellcheck source=SCRIPTDIR/../wayland/desktop_on_wayland.sh
source "$here/../wayland/desktop_on_wayland.sh"

readonly PLAY_SECONDS=240 # a whole run, key by key, on a busy machine

[[ -n $app && -x $app && $desktop =~ ^(gnome|kde)$ && $variant =~ ^(calm)?$ ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz gnome|kde [calm] (got '$app' '$desktop' '$variant')"
python=$(python_with "pyatspi, gi, Xlib" "python3-pyatspi, python3-gi, python3-xlib") || exit 1
require_desktop_on_wayland "$desktop"

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_under_orca_on_wayland.XXXXXX") || exit 1
keep_work="logs and Orca's debug file"
clean_up_on_exit

require_commands xdotool
require_orca
# Every window answered right: the right answers, which the tests keep in quiz_tree.py.
answers=$(PYTHONPATH=$here "$python" -c 'import quiz_tree; print(" ".join(quiz_tree.KEY))' 2>/dev/null)
[[ $answers =~ ^[0-9](\ [0-9]){14}$ ]] || fail "quiz_tree.py gave no answer key ('$answers')"

private_session
private_orca_home ru
start_orca_session_on_wayland "$desktop"
start_orca

timeout "$PLAY_SECONDS" "$python" "$here/quiz_under_orca_on_wayland.py" "$key_source" \
    "$work/keyboard" "$debug_file" "$answers" ${variant:+"$variant"} &
driver=$!
start_quiz_after_keyboard "$driver"
wait "$driver" || fail "the driver failed or took longer than $PLAY_SECONDS s"

step="natively on Wayland"
# On the X11 platform the result window would be one of Xwayland's.
[[ -z $(visible_windows "$(title_of 16)") ]] || fail "the quiz came up on Xwayland"

stop_orca

step="close the result window"
"$python" "$key_tool" Alt_L F4 || fail "the keys could not be sent"
quiz_ends_in_time || fail "the program is still running $EXIT_SECONDS s after Alt+F4"
reap_quiz
step="the program's error output"
[[ -s $work/quiz-errors.log ]] && fail "the program printed on its error output"

echo "ok: Orca took the quiz through on $desktop on Wayland; the program exited with 0, silently"

#!/usr/bin/env bash
# Takes the real quiz as a learner who reads Orca's output only on a braille display of 40
# cells: BRLTTY with its Virtual driver and the Russian text table, in a Russian session,
# and Orca with braille on, started only once BRLTTY reports the display's size. The
# driver (quiz_on_braille.py) presses the display's keys and the keyboard's and checks the
# display's lines against one table of cases: what each window shows on arrival, every
# text reached by flat review or Tab, a typed digit, the count, and Russian dots. Then it
# closes the result window and checks that the program ends with status 0, having printed
# nothing. The display's lines of each window are printed.
#
# Usage: quiz_on_braille.sh PATH-TO-light-quanta-quiz
# Needs: brltty; orca, with python3-brlapi; speech-dispatcher,
# speech-dispatcher-espeak-ng, libao4; the ru_RU.UTF-8 locale (locales-all); Xvfb (xvfb);
# xdpyinfo (x11-utils); dbus-daemon (dbus-daemon); dbus-send (dbus-bin); at-spi2-core;
# python3 with pyatspi (python3-pyatspi) and with Xlib (python3-xlib); xdotool; pgrep
# (procps).

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
# shellcheck source=SCRIPTDIR/orca_session.sh
source "$here/orca_session.sh"
# shellcheck source=SCRIPTDIR/braille_session.sh
source "$here/braille_session.sh"

readonly PLAY_SECONDS=270 # every window read through by flat review, on a busy machine

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_on_braille.XXXXXX") || exit 1
keep_work="logs, the display's lines and Orca's debug file"
clean_up_on_exit

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz (got '$app')"
require_commands Xvfb xdpyinfo xdotool brltty
require_orca
python=$(python_with "pyatspi, gi, Xlib, brlapi" "python3-pyatspi, python3-xlib, python3-brlapi") ||
    exit 1
locale -a | grep -qix 'ru_RU.utf8' || fail "the locale ru_RU.UTF-8 is not installed (locales-all)"

private_session
private_orca_home ru
# A Russian learner's session: Orca, BRLTTY and the quiz in ru_RU.UTF-8.
export LANG=ru_RU.UTF-8
start_orca_session_on_x
start_brltty
orca_braille=true
start_orca

step="play"
"$app" >"$work/quiz.log" 2>&1 &
app_pid=$!
timeout "$PLAY_SECONDS" "$python" "$here/quiz_on_braille.py" "$app_pid" "$debug_file" \
    "$braille_log" "$braille_keys" || fail "the driver failed or took longer than $PLAY_SECONDS s"
close_after_orca

echo "ok: every text of the quiz reached the braille display"

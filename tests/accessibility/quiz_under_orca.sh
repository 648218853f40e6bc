#!/usr/bin/env bash
# Takes the real quiz by keyboard under Debian's screen reader Orca, in English or in
# Russian, and checks from Orca's debug log that Orca says every question with its answers
# when its window appears, and the count on the result window (quiz_under_orca.py). Then it
# closes the result window and checks that the program ends with status 0, having printed
# nothing. What Orca said on each window is printed.
#
# With "late-bridge" the quiz asks a session bus of its own for the accessibility bus, and
# the answer comes only once its first window is active (late_a11y_bus.py): the toolkit's
# bridge to Orca comes up after the window's activation, as on a loaded desktop now and
# then, and Orca must still say question 1 on its own.
#
# Everything runs privately inside a scratch directory: an Xvfb, a session bus with the
# accessibility bus and registry, a speech-dispatcher that speaks through espeak-ng into
# libao's null driver (no sound server is needed, and none must be waited for), and Orca
# with settings of its own and braille off. HOME and the XDG directories point there too.
#
# With "quick-return" form1 is answered and every later window submitted at once with
# Return (quiz_under_orca.py): each stroke must submit one window, no more, no less. With
# "calm" the keys come at a calm learner's pace. With "late-orca" Orca starts only once
# form1 is shown, as when the learner turns it on after starting the quiz: it must still
# find the quiz and say question 1 without a key, and then the whole run. With
# "held-return" the server repeats a held key, and Return held on Form4 must submit one
# question; under Orca 43 each other Return then goes up just as Orca turns from the window
# left, and Orca must still say the next window in full.
#
# Usage: quiz_under_orca.sh PATH-TO-light-quanta-quiz en|ru [VARIANT]
#   VARIANT  late-bridge, late-orca, quick-return, calm or held-return
# Needs: orca; speech-dispatcher, speech-dispatcher-espeak-ng, libao4; Xvfb (xvfb); xdpyinfo
# (x11-utils); dbus-daemon (dbus-daemon); dbus-send (dbus-bin); at-spi2-core; python3 with
# pyatspi (python3-pyatspi) and with Xlib (python3-xlib); xdotool; pgrep (procps).

set -u -o pipefail

app=${1:-}
language=${2:-}
variant=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
driver="$here/quiz_under_orca.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
# shellcheck source=SCRIPTDIR/orca_session.sh
source "$here/orca_session.sh"

readonly PLAY_SECONDS=240 # a whole run, key by key, on a busy machine
# Wrong on questions 1 and 8 and nothing typed on 12: 12 right.
readonly ANSWERS="2 1 2 3 1 3 1 3 1 1 2 - 3 2 2"

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_under_orca.XXXXXX") || exit 1
keep_work="logs and Orca's debug file"
clean_up_on_exit

readonly VARIANTS="late-bridge|late-orca|quick-return|calm|held-return"
[[ -n $app && -x $app && $language =~ ^(en|ru)$ && $variant =~ ^($VARIANTS)?$ ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz en|ru [$VARIANTS] (got '$app' '$language' '$variant')"
require_commands Xvfb xdpyinfo xdotool
require_orca
python=$(python_with "pyatspi, gi, Xlib" "python3-pyatspi, python3-xlib") || exit 1

private_session
private_orca_home "$language"
# A held key is the point: the server repeats it as a desktop's does.
[[ $variant == held-return ]] && xvfb_options=(-ardelay 500 -arinterval 30)
start_orca_session_on_x
[[ $variant == late-orca ]] || start_orca

if [[ $variant == late-bridge ]]; then
    start_session_bus quiz-bus
    quiz_bus=$bus_address
    step="start the late accessibility bus"
    "$python" "$here/late_a11y_bus.py" "$quiz_bus" "$a11y_bus" "$(title_of 1)" \
        >"$work/late-a11y-bus.log" 2>&1 &
    started+=($!)
    wait_until "the late bus did not take org.a11y.Bus" owned "$quiz_bus" org.a11y.Bus
fi

step="play"
DBUS_SESSION_BUS_ADDRESS=${quiz_bus:-$DBUS_SESSION_BUS_ADDRESS} "$app" >"$work/quiz.log" 2>&1 &
app_pid=$!
if [[ $variant == late-orca ]]; then
    wait_for_window 1 >/dev/null || exit 1
    # Long past the moment the toolkit asks whether a screen reader runs.
    sleep "$SETTLE_SECONDS"
    start_orca
    step="play"
fi
driver_mode=()
[[ $variant =~ ^(quick-return|calm|held-return)$ ]] && driver_mode=("$variant")
timeout "$PLAY_SECONDS" \
    "$python" "$driver" "$app_pid" "$debug_file" "$ANSWERS" "${driver_mode[@]}" ||
    fail "the driver failed or took longer than $PLAY_SECONDS s"
close_after_orca

echo "ok: Orca ($language${variant:+, $variant}) took the quiz through; the program exited with 0"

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
# "held-return" the server repeats a held key, and Return held on Form2 must submit one
# question.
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
orca_launcher="$here/orca_line_buffered.py"
x_tool="$here/../e2e/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

readonly PLAY_SECONDS=240 # a whole run, key by key, on a busy machine
readonly ORCA_END_SECONDS=30
# Wrong on questions 1 and 8 and nothing typed on 12: 12 right.
readonly ANSWERS="2 1 2 3 1 3 1 3 1 1 2 - 3 2 2"

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_under_orca.XXXXXX") || exit 1
keep_work="logs and Orca's debug file"
clean_up_on_exit

readonly VARIANTS="late-bridge|late-orca|quick-return|calm|held-return"
[[ -n $app && -x $app && $language =~ ^(en|ru)$ && $variant =~ ^($VARIANTS)?$ ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz en|ru [$VARIANTS] (got '$app' '$language' '$variant')"
require_commands Xvfb xdpyinfo xdotool orca speech-dispatcher pgrep
python=$(python_with "pyatspi, gi, Xlib" "python3-pyatspi, python3-xlib") || exit 1
# Orca will not start while another Orca of the same user runs; that one is not ours.
pgrep -u "$(id -u)" -x orca >/dev/null && fail "another Orca of this user is running"

private_session
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$work/orca"
# Orca's messages and role names in the language asked for, whatever the caller's locale;
# the voice follows LANG and stays the same in both.
unset LC_ALL LC_MESSAGES LC_CTYPE
# The quiz starts as a learner starts it, without Qt's switch for the accessibility bus.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export LANG=C.UTF-8 LANGUAGE=$language

step="start Xvfb"
# Keys are held down until Orca has handled them: no auto-repeat may come in between,
# except where a held key is the point.
xvfb_options=(-ardelay 30000 -arinterval 30000)
[[ $variant == held-return ]] && xvfb_options=(-ardelay 500 -arinterval 30)
start_private_xvfb
start_private_accessibility

step="start speech-dispatcher"
# Its default output waits for a sound server, and Orca would then wait for it.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DisableAutoSpawn
EOF
echo "default_driver=null" >"$HOME/.libao"
speech-dispatcher -s -t 0 >"$work/speech-dispatcher.log" 2>&1 &
started+=($!)
wait_until "speech-dispatcher made no socket" \
    test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

cat >"$work/orca/user-settings.conf" <<'EOF'
{
    "general": {"enableBraille": false, "enableBrailleMonitor": false},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
EOF
debug_file="$work/orca-debug.txt"
start_orca() {
    step="start Orca"
    "$python" "$orca_launcher" -u "$work/orca" --debug-file "$debug_file" >"$work/orca.log" 2>&1 &
    orca_pid=$!
    started+=("$orca_pid")
    wait_until "Orca did not start listening" \
        grep -qsE "ORCA: Starting (registry|Atspi main event loop)" "$debug_file"
}
[[ $variant == late-orca ]] || start_orca

ended() { # pid
    ! running "$1"
}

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

step="stop Orca"
# Orca says goodbye and lets go of speech-dispatcher and the buses; it ends cleanly only
# while the window it last spoke of is still there.
# Orca 48 once took longer than 10 s to end; what it said is checked already, so after
# ORCA_END_SECONDS it is made to end.
kill "$orca_pid"
for ((i = 0; i < ORCA_END_SECONDS * 10; i++)); do
    ended "$orca_pid" && break
    sleep 0.1
done
if ! ended "$orca_pid"; then
    echo "Orca did not end within $ORCA_END_SECONDS s of SIGTERM; killed" >&2
    kill -KILL "$orca_pid"
fi

step="close the result window"
# Looked for until found, as everywhere else: one search, made as Orca's windows go away,
# once came back empty in CI. Should the program itself have ended, this says so.
wid=$(wait_for_window 16) || exit 1
"$python" "$x_tool" close "$wid" || fail "could not send WM_DELETE_WINDOW"
quiz_ends_in_time || fail "the program is still running $EXIT_SECONDS s after the close"
reap_quiz
# Nothing the quiz or its toolkit prints means anything to the learner.
[[ -s $work/quiz.log ]] && fail "the program printed: $(head -c 2000 "$work/quiz.log")"

echo "ok: Orca ($language${variant:+, $variant}) took the quiz through; the program exited with 0"

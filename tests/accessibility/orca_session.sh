# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # step, work and python are those of the sourcing script
# Sourced after x_session.sh by the scripts that take the quiz under Orca: a home of its own
# in $work, the session Orca runs in on X or on Wayland, a speech-dispatcher that speaks
# into nothing, Orca with settings of its own and its debug file written line by line, and
# the end of a run on X. Needs orca; speech-dispatcher, speech-dispatcher-espeak-ng, libao4;
# pgrep (procps); python3 with pyatspi (python3-pyatspi), in $python, and on X with Xlib
# (python3-xlib).

ORCA_LAUNCHER="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/orca_line_buffered.py"
readonly ORCA_LAUNCHER
X_WINDOW_TOOL="$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/x_window_tool.py"
readonly X_WINDOW_TOOL
readonly ORCA_END_SECONDS=30

# Orca and its speech at hand, and no other Orca of this user running: Orca will not start
# while another of the same user runs, and that one is not ours.
require_orca() {
    require_commands orca speech-dispatcher pgrep
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        fail "another Orca of this user is running"
    fi
}

# HOME and the XDG directories inside $work, Orca's debug file there in debug_file, and Orca's messages and role names in the
# language asked for, whatever the caller's locale; the voice follows LANG and stays the
# same in every language.
private_orca_home() { # language
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
    export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$work/orca"
    debug_file="$work/orca-debug.txt"
    unset LC_ALL LC_MESSAGES LC_CTYPE
    export LANG=C.UTF-8 LANGUAGE=$1
}

# A speech-dispatcher that speaks through espeak-ng into libao's null driver: no sound
# server is needed, and none must be waited for. After private_orca_home.
start_speech_dispatcher() {
    step="start speech-dispatcher"
    # Its default output waits for a sound server, and Orca would then wait for it.
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DisableAutoSpawn
CONF
    echo "default_driver=null" >"$HOME/.libao"
    speech-dispatcher -s -t 0 >"$work/speech-dispatcher.log" 2>&1 &
    started+=($!)
    wait_until "speech-dispatcher made no socket" \
        test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
}

# The session Orca is then started in on a private Xvfb: the accessibility bus and
# speech-dispatcher, and the quiz to start as a learner starts it, without Qt's switch for
# the accessibility bus. Keys are held down until Orca has handled them, so no auto-repeat
# may come in between, unless the script has set xvfb_options for a held key. After
# private_session and private_orca_home.
start_orca_session_on_x() {
    unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    step="start Xvfb"
    ((${#xvfb_options[@]})) || xvfb_options=(-ardelay 30000 -arinterval 30000)
    start_private_xvfb
    start_private_accessibility
    start_speech_dispatcher
}

# The same in a desktop session on Wayland, with ../wayland/desktop_on_wayland.sh sourced
# too: the compositor of the desktop asked for on the accessibility bus, and
# speech-dispatcher. After private_session and private_orca_home.
start_orca_session_on_wayland() { # gnome|kde
    wayland_session_environment
    start_private_accessibility
    start_desktop_on_wayland "$1"
    start_speech_dispatcher
}

# Orca with braille off, or on where orca_braille is true, its debug file in $debug_file and
# its process in orca_pid. After start_speech_dispatcher and on the accessibility bus; with
# braille, once BRLTTY knows the display's size (braille_session.sh).
orca_braille=false
start_orca() {
    step="start Orca"
    cat >"$work/orca/user-settings.conf" <<CONF
{
    "general": {"enableBraille": $orca_braille, "enableBrailleMonitor": false},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
CONF
    "$python" "$ORCA_LAUNCHER" -u "$work/orca" --debug-file "$debug_file" >"$work/orca.log" 2>&1 &
    orca_pid=$!
    started+=("$orca_pid")
    wait_until "Orca did not start listening" \
        grep -qsE "ORCA: Starting (registry|Atspi main event loop)" "$debug_file"
}

# Orca says goodbye and lets go of speech-dispatcher and the buses; it ends cleanly only
# while the window it last spoke of is still there.
stop_orca() {
    local i
    step="stop Orca"
    # Orca 48 once took longer than 10 s to end; what it said is checked already, so after
    # ORCA_END_SECONDS it is made to end.
    kill "$orca_pid"
    for ((i = 0; i < ORCA_END_SECONDS * 10; i++)); do
        running "$orca_pid" || break
        sleep 0.1
    done
    if running "$orca_pid"; then
        echo "Orca did not end within $ORCA_END_SECONDS s of SIGTERM; killed" >&2
        kill -KILL "$orca_pid"
    fi
}

# The end of a run under Orca on X: Orca stopped while the result window is still there,
# then the window closed as a window manager closes it. The quiz must end with status 0,
# having printed nothing: nothing the quiz or its toolkit prints means anything to the
# learner. Its output is in $work/quiz.log.
close_after_orca() {
    local wid
    stop_orca
    step="close the result window"
    # Looked for until found, as everywhere else: one search, made as Orca's windows go away,
    # once came back empty in CI. Should the program itself have ended, this says so.
    wid=$(wait_for_window 16) || exit 1
    "$python" "$X_WINDOW_TOOL" close "$wid" || fail "could not send WM_DELETE_WINDOW"
    quiz_ends_in_time || fail "the program is still running $EXIT_SECONDS s after the close"
    reap_quiz
    if [[ -s $work/quiz.log ]]; then
        fail "the program printed: $(head -c 2000 "$work/quiz.log")"
    fi
}

# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # step, work and python are those of the sourcing script
# Sourced after x_session.sh by the scripts that take the quiz under Orca: a home of its own
# in $work, a speech-dispatcher that speaks into nothing, and Orca with settings of its own
# and its debug file written line by line. Needs orca; speech-dispatcher,
# speech-dispatcher-espeak-ng, libao4; python3 with pyatspi (python3-pyatspi), in $python.

ORCA_LAUNCHER="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/orca_line_buffered.py"
readonly ORCA_LAUNCHER
readonly ORCA_END_SECONDS=30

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

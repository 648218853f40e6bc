#!/usr/bin/env bash
# Takes the real quiz by keyboard under Orca in a desktop session on Wayland, as Debian 13
# starts one: GNOME's compositor mutter on a headless virtual monitor, or KDE's KWin on a
# virtual one, each with Xwayland, a session bus with the accessibility bus on it, a
# desktop that calls itself GNOME or KDE on Wayland, and Orca started before the quiz. The
# quiz starts as a learner starts it, with nothing to choose its platform, and must come
# up natively on Wayland. Every key comes through the compositor as a user's keys reach
# the quiz and Orca: mutter's remote desktop or KWin's fake input
# (quiz_under_orca_on_wayland.py). Orca must say every question with its answers and the
# control that has the focus on arrival, and the count on the result window. Then the
# result window is closed with Alt+F4, the compositor's own key for it: the quiz must end
# with status 0, having printed nothing on its error output. What Orca said on each
# window is printed. With "calm" the keys come at a calm learner's pace.
#
# Usage: quiz_under_orca_on_wayland.sh PATH-TO-light-quanta-quiz gnome|kde [calm]
# Needs: mutter (gnome) or kwin-wayland, python3-pywayland, python3-cffi-backend and
# plasma-wayland-protocols (kde); xwayland, qt6-wayland; orca; speech-dispatcher,
# speech-dispatcher-espeak-ng, libao4; xdpyinfo (x11-utils); xdotool; dbus-daemon
# (dbus-daemon); dbus-send (dbus-bin); at-spi2-core; python3 with pyatspi
# (python3-pyatspi), gi (python3-gi) and Xlib (python3-xlib); pgrep (procps).

set -u -o pipefail

app=${1:-}
desktop=${2:-}
variant=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
# shellcheck source=SCRIPTDIR/orca_session.sh
source "$here/orca_session.sh"

readonly PLAY_SECONDS=240 # a whole run, key by key, on a busy machine
readonly SOCKET=quiz-wayland
# Wrong on questions 1 and 8 and nothing typed on 12: 12 right.
readonly ANSWERS="2 1 2 3 1 3 1 3 1 1 2 - 3 2 2"
# Where every X server of the machine makes its socket.
readonly X11_SOCKETS=/tmp/.X11-unix

[[ -n $app && -x $app && $desktop =~ ^(gnome|kde)$ && $variant =~ ^(calm)?$ ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz gnome|kde [calm] (got '$app' '$desktop' '$variant')"

# Mutter 48 (Debian 13) hands keys to Orca through its keyboard monitor; an older one, such
# as Debian 12's mutter 43, is not the session this run stands for.
if [[ $desktop == gnome ]]; then
    require_commands mutter
    mutter_major=$(mutter --version | sed -n 's/^mutter \([0-9]*\)\..*/\1/p')
    if ((${mutter_major:-0} < 48)); then
        echo "SKIP: this run needs mutter 48 or later; $(mutter --version | head -n 1) is installed"
        exit 77
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_under_orca_on_wayland.XXXXXX") || exit 1
keep_work="logs and Orca's debug file"
clean_up_on_exit

require_commands Xwayland xdpyinfo xdotool orca speech-dispatcher pgrep
python=$(python_with "pyatspi, gi, Xlib" "python3-pyatspi, python3-gi, python3-xlib") || exit 1
# Orca will not start while another Orca of the same user runs; that one is not ours.
pgrep -u "$(id -u)" -x orca >/dev/null && fail "another Orca of this user is running"

private_session
# The desktop chooses nothing for the quiz but what its session on Wayland tells it.
unset QT_QPA_PLATFORM DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export XDG_SESSION_TYPE=wayland
private_orca_home ru

step="the X11 socket directory"
# A desktop system makes it at boot, writable by all with the sticky bit; mutter will
# not start Xwayland without it, and the one mutter makes itself is short of that.
# An X server started beside this may make it first.
if [[ ! -d $X11_SOCKETS ]] && ! mkdir -m 1777 "$X11_SOCKETS" && [[ ! -d $X11_SOCKETS ]]; then
    fail "$X11_SOCKETS is missing and cannot be made"
fi

start_private_accessibility

# Each leaves DISPLAY and XAUTHORITY as the session gives them to its programs (an empty
# XAUTHORITY for none), key_source naming what quiz_under_orca_on_wayland.py presses the
# keys through, and key_tool the script that presses a chord so.
start_mutter() {
    step="start mutter"
    export XDG_CURRENT_DESKTOP=GNOME
    mutter --wayland --headless --virtual-monitor 1024x768 --wayland-display="$SOCKET" \
        >"$work/mutter.log" 2>&1 &
    started+=($!)
    wait_until "mutter opened no Wayland socket" test -S "$XDG_RUNTIME_DIR/$SOCKET"
    wait_until "mutter offered no remote desktop" \
        owned "$DBUS_SESSION_BUS_ADDRESS" org.gnome.Mutter.RemoteDesktop
    # Mutter names Xwayland's display in its log and keeps the key to it in the runtime
    # directory.
    xwayland_display() {
        sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/mutter.log" | grep .
    }
    DISPLAY=$(wait_until "mutter named no Xwayland display" xwayland_display) || exit 1
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*") ||
        fail "mutter left no key to Xwayland in $XDG_RUNTIME_DIR"
    key_source=remote-desktop key_tool=remote_desktop_keys.py
}

start_kwin() {
    step="start KWin"
    export XDG_CURRENT_DESKTOP=KDE
    # KWin gives its fake input only to the programs a desktop entry allows it to; this
    # switch of KWin's own lets the run's key source have it.
    export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
    # KWin tells Xwayland's display only to the programs it starts: one writes it down.
    cat >"$work/session-environment.sh" <<'EOF'
printf '%s\n' "$DISPLAY" "${XAUTHORITY:-}" >"$1.part" && mv "$1.part" "$1"
EOF
    kwin_wayland --virtual --xwayland --socket="$SOCKET" --width 1024 --height 768 \
        "sh $work/session-environment.sh $work/session-environment" >"$work/kwin.log" 2>&1 &
    started+=($!)
    wait_until "KWin started no program" test -s "$work/session-environment"
    { read -r DISPLAY && read -r XAUTHORITY; } <"$work/session-environment"
    key_source=fake-input key_tool=fake_input_keys.py
}

if [[ $desktop == gnome ]]; then
    start_mutter
else
    require_commands kwin_wayland
    start_kwin
fi
export DISPLAY WAYLAND_DISPLAY=$SOCKET
if [[ -n $XAUTHORITY ]]; then export XAUTHORITY; else unset XAUTHORITY; fi
x_server_up() {
    xdpyinfo >/dev/null 2>&1
}
wait_until "Xwayland on $DISPLAY took no clients" x_server_up

start_speech_dispatcher
start_orca

step="play"
"$app" >"$work/quiz-output.log" 2>"$work/quiz-errors.log" &
app_pid=$!
timeout "$PLAY_SECONDS" "$python" "$here/quiz_under_orca_on_wayland.py" "$key_source" \
    "$app_pid" "$debug_file" "$ANSWERS" ${variant:+"$variant"} ||
    fail "the driver failed or took longer than $PLAY_SECONDS s"

step="natively on Wayland"
# On the X11 platform the result window would be one of Xwayland's.
[[ -z $(visible_windows "$(title_of 16)") ]] || fail "the quiz came up on Xwayland"

stop_orca

step="close the result window"
"$python" "$here/$key_tool" Alt_L F4 || fail "the keys could not be sent"
quiz_ends_in_time || fail "the program is still running $EXIT_SECONDS s after Alt+F4"
reap_quiz
step="the program's error output"
[[ -s $work/quiz-errors.log ]] && fail "the program printed on its error output"

echo "ok: Orca took the quiz through on $desktop on Wayland; the program exited with 0, silently"

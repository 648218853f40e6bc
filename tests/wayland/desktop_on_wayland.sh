# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # step, work, python and started are the sourcing script's
# Sourced after x_session.sh by the scripts that run the quiz in a desktop session on
# Wayland, as Debian 13 starts one: GNOME's compositor mutter on a headless virtual monitor,
# or KDE's KWin on a virtual one, each with Xwayland, and a desktop that calls itself GNOME
# or KDE on Wayland. The keys come through the compositor as a user's keys: mutter's remote
# desktop (remote_desktop_keys.py) or KWin's fake input (fake_input_keys.py), both beside
# this file's folder in accessibility/.
# Needs: mutter (gnome) or kwin-wayland, python3-pywayland, python3-cffi-backend and
# plasma-wayland-protocols (kde); xwayland, qt6-wayland; xdpyinfo (x11-utils); dbus-send
# (dbus-bin); python3 with Xlib (python3-xlib) and gi (python3-gi).

readonly WAYLAND_SOCKET=quiz-wayland
# Where every X server of the machine makes its socket.
readonly X11_SOCKETS=/tmp/.X11-unix
KEY_SOURCES="$(cd "$(dirname "${BASH_SOURCE[0]}")/../accessibility" && pwd)"
readonly KEY_SOURCES

# Ends the script with 77, the skip status, where the compositor asked for cannot give the
# run what it needs. After python is set.
require_desktop_on_wayland() { # gnome|kde
    local mutter_major compositor=kwin_wayland
    [[ $1 == gnome ]] && compositor=mutter
    # Configure looked for it; it may have been removed since.
    if ! command -v "$compositor" >/dev/null; then
        echo "SKIP: $compositor is not installed"
        exit 77
    fi
    if [[ $1 == gnome ]]; then
        # Mutter 48 (Debian 13) hands keys to Orca through its keyboard monitor and gives
        # its remote desktop a keyboard; an older one, such as Debian 12's mutter 43, is not
        # the session these runs stand for.
        mutter_major=$(mutter --version | sed -n 's/^mutter \([0-9]*\)\..*/\1/p')
        if ((${mutter_major:-0} < 48)); then
            echo "SKIP: this run needs mutter 48 or later; $(mutter --version | head -n 1) is installed"
            exit 77
        fi
    else
        # KWin's fake input is spoken through pywayland, which Debian 12 does not package.
        if ! "$python" -c "import pywayland" 2>/dev/null; then
            echo "SKIP: the keys for KWin need pywayland (python3-pywayland), which is not installed"
            exit 77
        fi
    fi
    require_commands Xwayland xdpyinfo
}

# The session's environment on Wayland, before the compositor starts: the quiz chooses
# nothing but what its session tells it. After private_session.
wayland_session_environment() {
    unset QT_QPA_PLATFORM DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    export XDG_SESSION_TYPE=wayland
    step="the X11 socket directory"
    # A desktop system makes it at boot, writable by all with the sticky bit; mutter will
    # not start Xwayland without it, and the one mutter makes itself is short of that.
    # An X server started beside this may make it first.
    if [[ ! -d $X11_SOCKETS ]] && ! mkdir -m 1777 "$X11_SOCKETS" && [[ ! -d $X11_SOCKETS ]]; then
        fail "$X11_SOCKETS is missing and cannot be made"
    fi
}

# Mutter names Xwayland's display in its log and keeps the key to it in the runtime
# directory.
xwayland_display() {
    sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/mutter.log" | grep .
}

x_server_up() {
    xdpyinfo >/dev/null 2>&1
}

keyboard_bound() { # driver-pid
    running "$1" || fail "the driver ended before it bound a keyboard"
    test -e "$work/keyboard.bound"
}

# Each leaves DISPLAY and XAUTHORITY as the session gives them to its programs (an empty
# XAUTHORITY for none), key_source naming the key source for the drivers and key_tool the
# script that presses a chord so.
start_mutter() {
    step="start mutter"
    export XDG_CURRENT_DESKTOP=GNOME
    mutter --wayland --headless --virtual-monitor 1024x768 --wayland-display="$WAYLAND_SOCKET" \
        >"$work/mutter.log" 2>&1 &
    started+=($!)
    wait_until "mutter opened no Wayland socket" test -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET"
    wait_until "mutter offered no remote desktop" \
        owned "$DBUS_SESSION_BUS_ADDRESS" org.gnome.Mutter.RemoteDesktop
    DISPLAY=$(wait_until "mutter named no Xwayland display" xwayland_display) || exit 1
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*") ||
        fail "mutter left no key to Xwayland in $XDG_RUNTIME_DIR"
    key_source=remote-desktop key_tool=$KEY_SOURCES/remote_desktop_keys.py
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
    kwin_wayland --virtual --xwayland --socket="$WAYLAND_SOCKET" --width 1024 --height 768 \
        "sh $work/session-environment.sh $work/session-environment" >"$work/kwin.log" 2>&1 &
    started+=($!)
    wait_until "KWin started no program" test -s "$work/session-environment"
    { read -r DISPLAY && read -r XAUTHORITY; } <"$work/session-environment"
    key_source=fake-input key_tool=$KEY_SOURCES/fake_input_keys.py
}

# The compositor of the desktop asked for, with Xwayland taking clients. After
# wayland_session_environment and start_private_accessibility (mutter's remote desktop is
# on the session bus).
start_desktop_on_wayland() { # gnome|kde
    if [[ $1 == gnome ]]; then start_mutter; else start_kwin; fi
    export DISPLAY WAYLAND_DISPLAY=$WAYLAND_SOCKET
    if [[ -n $XAUTHORITY ]]; then export XAUTHORITY; else unset XAUTHORITY; fi
    wait_until "Xwayland on $DISPLAY took no clients" x_server_up
}

# The driver, started in the background with "$work/keyboard" as its handshake, binds its
# key source first (key_chord.py's quiz_after_keyboard) and then makes "$work/keyboard.bound";
# only then does the quiz start, and the driver is told its process in "$work/keyboard.pid".
# The compositor's keyboard thus exists before the quiz binds its own, so that the first key
# counts. The quiz's process is left in app_pid, its output in $work/quiz-output.log and
# $work/quiz-errors.log.
start_quiz_after_keyboard() { # driver-pid
    step="bind the keyboard"
    rm -f "$work/keyboard.bound" "$work/keyboard.pid"
    wait_until "the driver bound no keyboard" keyboard_bound "$1"
    step="play"
    "$app" >"$work/quiz-output.log" 2>"$work/quiz-errors.log" &
    app_pid=$!
    echo "$app_pid" >"$work/keyboard.pid.part" && mv "$work/keyboard.pid.part" "$work/keyboard.pid"
}

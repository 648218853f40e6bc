#!/usr/bin/env bash
# The real quiz on a GTK-based desktop (XDG_CURRENT_DESKTOP=GNOME or XFCE), where Qt starts
# its GTK theme for any Qt program: on a private Xvfb, a private session bus and the
# accessibility bus and registry of at-spi2-core. Runs the quiz twice, once as it starts by
# itself and once with that theme asked for by name (QT_QPA_PLATFORMTHEME=gtk3), and checks
# each time that the accessibility tree holds the quiz once, that question 1 looks the same
# pixel for pixel both times, and that its button takes no click within the double-click
# time that the desktop's settings manager gives and a click after it. Started by itself,
# the quiz must have loaded Qt's GTK theme, as a bare Qt window does there.
#
# Usage: quiz_on_gtk_desktop.sh PATH-TO-light-quanta-quiz DESKTOP [GTK-SETUP]
# GTK-SETUP: the settings manager's theme (HighContrast, HighContrastInverse, Adwaita-dark),
# or prefer-dark (the user's GTK settings file asks for the dark variant); none for GTK's
# default theme.
# Needs: Xvfb (xvfb); xdpyinfo (x11-utils); dbus-daemon (dbus-daemon); dbus-send (dbus-bin);
# at-spi-bus-launcher and at-spi2-registryd (at-spi2-core); python3 with pyatspi
# (python3-pyatspi) and with Xlib (python3-xlib); xdotool; Qt's GTK theme
# (qt6-gtk-platformtheme).

set -u -o pipefail

app=${1:-}
desktop=${2:-}
gtk_setup=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x_tool="$here/../e2e/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quiz_on_gtk_desktop.XXXXXX") || exit 1
keep_work="pictures and logs"
case_label="$desktop${gtk_setup:+ $gtk_setup}"
clean_up_on_exit

[[ -n $app && -x $app && -n $desktop ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz DESKTOP (got '${app}' '${desktop}')"
require_commands Xvfb xdpyinfo xdotool
python=$(python_with "pyatspi, Xlib" "python3-pyatspi, python3-xlib") || exit 1
step="find Qt's GTK theme"
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null) ||
    plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins
[[ -e $plugins/platformthemes/libqgtk3.so ]] ||
    fail "Qt's GTK theme is not installed (qt6-gtk-platformtheme)"

readonly DOUBLE_CLICK_MS=4000 # far from the toolkits' own 400, and long enough for a loaded machine
readonly FIRST_CLICK_MS=1500  # after the toolkits' 400, well within the desktop's time

private_session
# The GTK configuration is the test's own: none unless the case writes one.
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/system-config"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
theme=""
case $gtk_setup in
"") ;;
prefer-dark)
    mkdir "$XDG_CONFIG_HOME/gtk-3.0"
    printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    ;;
*) theme=$gtk_setup ;;
esac
step="start Xvfb"
start_private_xvfb
start_private_accessibility
unset QT_QPA_PLATFORMTHEME NO_AT_BRIDGE

step="start the settings manager"
"$python" "$here/xsettings_manager.py" "$DOUBLE_CLICK_MS" ${theme:+"$theme"} >"$work/settings.log" 2>&1 &
started+=($!)
wait_until "the settings manager did not start" grep -qx ready "$work/settings.log"

milliseconds() {
    echo $((${EPOCHREALTIME/./} / 1000))
}

sleep_until() { # milliseconds since the start time: sleep until that much has passed
    local remaining=$(($2 - ($(milliseconds) - $1)))
    ((remaining > 0)) && sleep "$((remaining / 1000)).$(printf %03d $((remaining % 1000)))"
}

# run NAME [VARIABLE=VALUE...]: start the quiz on the desktop with the variables, check the
# tree, click question 1's button at once, keep question 1's picture in $work/NAME.ppm,
# click the button once the double-click time is over, then stop the quiz.
run() {
    local name=$1 wid shown x y
    shift
    step="$name: start the program"
    env XDG_CURRENT_DESKTOP="$desktop" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" "$app" \
        >"$work/$name.log" 2>&1 &
    app_pid=$!
    step="$name: question 1"
    wid=$(wait_for_window 1) || exit 1
    shown=$(milliseconds)
    step="$name: the accessibility tree"
    "$python" "$here/quiz_applications.py" "$app_pid" || fail "the tree does not hold the quiz once"
    step="$name: the platform theme"
    grep -qF "$plugins/platformthemes/libqgtk3.so" "/proc/$app_pid/maps" ||
        fail "the quiz did not load Qt's GTK theme, which Qt loads for any Qt program here"
    step="$name: a click within the double-click time"
    read -r x y < <("$python" "$here/button_centre.py" "$app_pid" "$(title_of 1)") ||
        fail "no button found"
    sleep_until "$shown" "$FIRST_CLICK_MS"
    xdotool mousemove "$x" "$y" click 1
    sleep "$SETTLE_SECONDS"
    [[ -n $(visible_windows "$(title_of 1)") && -z $(visible_windows "$(title_of 2)") ]] ||
        fail "the button took a click $(($(milliseconds) - shown)) ms after the window appeared"
    step="$name: question 1's picture"
    "$python" "$x_tool" grab "$wid" 0 0 582 365 "$work/$name.ppm" || fail "no picture"
    step="$name: a click after the double-click time"
    sleep_until "$shown" $((DOUBLE_CLICK_MS + 500))
    xdotool mousemove "$x" "$y" click 1
    wait_for_window 2 >/dev/null || exit 1
    stop "$app_pid"
    app_pid=""
    # Gone from the screen too, so that the next run finds its own window.
    wait_until "question 1 stayed on the screen after the program ended" no_question_1
}

no_question_1() {
    [[ -z $(visible_windows "$(title_of 1)") ]]
}

run own-theme
run gtk-theme QT_QPA_PLATFORMTHEME=gtk3
step="compare the pictures"
cmp -s "$work/own-theme.ppm" "$work/gtk-theme.ppm" ||
    fail "question 1 looks different from what the GTK theme gives"
echo "ok: $case_label: one application in the tree, question 1 as the GTK theme draws it and" \
    "clicked as the desktop's double-click time says"

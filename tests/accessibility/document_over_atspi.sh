#!/usr/bin/env bash
# Reads question 12's document in the real quiz through the desktop accessibility bus
# (document_over_atspi.py): its lines, the boxes of its characters against a picture of
# the screen, and its caret under the keys. On a private Xvfb, a private session bus and
# the accessibility bus and registry of at-spi2-core started on it, at the screen's scale:
# 1, or 2 as a high-DPI desktop asks for it, by Xft.dpi 192 or by QT_SCALE_FACTOR 2.
#
# Usage: document_over_atspi.sh PATH-TO-light-quanta-quiz [xft-dpi-192|scale-factor-2]
# Needs: Xvfb (xvfb); xdpyinfo (x11-utils); dbus-daemon (dbus-daemon); dbus-send (dbus-bin);
# at-spi2-core; python3 with the Atspi bindings (gir1.2-atspi-2.0, python3-gi), pyatspi
# (python3-pyatspi) and Xlib (python3-xlib); xdotool.

set -u -o pipefail

app=${1:-}
scale=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x_tool="$here/../e2e/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

readonly READ_SECONDS=90 # eleven windows through the tree, then the document key by key

work=$(mktemp -d "${TMPDIR:-/tmp}/document_over_atspi.XXXXXX") || exit 1
keep_work="logs"
clean_up_on_exit

[[ -n $app && -x $app && $scale =~ ^(xft-dpi-192|scale-factor-2)?$ ]] ||
    fail "usage: $0 PATH-TO-light-quanta-quiz [xft-dpi-192|scale-factor-2] (got '$app' '$scale')"
require_commands Xvfb xdpyinfo xdotool
python=$(python_with "gi, pyatspi, Xlib" "python3-gi, python3-pyatspi, python3-xlib") || exit 1

private_session
step="start Xvfb"
# At a scale of 2 the window is twice as wide and high as the usual screen holds.
[[ -n $scale ]] && xvfb_options=(-screen 0 2048x1536x24)
start_private_xvfb
start_private_accessibility

ratio=() # the screen's pixels to one of the toolkit's, if not one
case $scale in
xft-dpi-192)
    step="set Xft.dpi"
    "$python" "$x_tool" resources $'Xft.dpi:\t192' || fail "could not set RESOURCE_MANAGER"
    ratio=(2)
    ;;
scale-factor-2)
    export QT_SCALE_FACTOR=2
    ratio=(2)
    ;;
esac

step="read the document"
# Qt's own switch: the quiz shows itself to the bus even though no screen reader asked.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout "$READ_SECONDS" \
    "$python" "$here/document_over_atspi.py" "$app" "${ratio[@]}" 2>"$work/driver.log" ||
    fail "the document's text does not read as drawn, or the driver failed (see driver.log)"
echo "ok: question 12's document reads line by line, its boxes on its glyphs${scale:+ ($scale)}"

#!/usr/bin/env bash
# The desktop's text rendering preferences, its Xft X resources, reach the real quiz's
# text on a private Xvfb: with none set, form1's heading is antialiased in grey (more than
# two colours, and red equal to blue in every pixel of the dark green text on the grey
# face); with Xft.antialias 0 it is drawn in ink and face alone; with Xft.rgba rgb its
# edges are coloured subpixel by subpixel (red unlike blue somewhere).
#
# Usage: rendering_preferences.sh PATH-TO-light-quanta-quiz
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), xdotool, python3 with Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$here/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

# form1's heading, Label1, in pixels: Left 360, Top 240, Width 6495, Height 615 twips.
readonly HEADING_BOX=(24 16 433 41)

keep_work="logs and pictures"
clean_up_on_exit

prepare_x_run rendering_preferences

step="start Xvfb"
start_private_xvfb
private_session

# shoot NAME RESOURCES: start the quiz with those X resources on the screen and leave a
# picture of form1's heading in $work/NAME.ppm.
shoot() {
    local name=$1 wid
    step="$name: set the X resources"
    "$python" "$tool" resources "$2" || fail "could not set RESOURCE_MANAGER"
    step="$name: start the program"
    "$app" >"$work/$name.log" 2>&1 &
    app_pid=$!
    wid=$(wait_for_window 1) || exit 1
    "$python" "$tool" grab "$wid" "${HEADING_BOX[@]}" "$work/$name.ppm" ||
        fail "the heading did not show"
    stop "$app_pid"
    app_pid=""
}

# check NAME CONDITION WHAT: the picture's colours and unbalanced pixels must meet CONDITION.
check() {
    local colours unbalanced
    step="$1: the heading's pixels"
    read -r colours unbalanced < <("$python" "$tool" shades "$work/$1.ppm")
    (($2)) || fail "the heading is not $3: $colours colours, $unbalanced pixels with red unlike blue"
    echo "ok: $1: the heading is $3 ($colours colours, $unbalanced pixels with red unlike blue)"
}

shoot default ""
shoot monochrome $'Xft.antialias:\t0\n'
shoot subpixel $'Xft.antialias:\t1\nXft.rgba:\trgb\n'
check default "colours > 2 && unbalanced == 0" "antialiased in grey"
check monochrome "colours == 2" "drawn without antialiasing"
check subpixel "unbalanced > 0" "drawn with subpixel antialiasing"

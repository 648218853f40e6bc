#!/usr/bin/env bash
# Starts the real quiz where no graphical desktop can be reached. It must end at once with
# status 1 (not killed by a signal, so no core), print nothing on stdout and exactly one
# line on stderr that says it needs a graphical desktop and names the display it tried.
#
# Usage: no_display.sh PATH-TO-light-quanta-quiz CASE
#   unset            DISPLAY not set
#   dead             DISPLAY names an X server that has just ended
#   garbage          DISPLAY is no display name at all
#   wayland          the Wayland platform, WAYLAND_DISPLAY naming no compositor
#   wayland-session  a Wayland session (XDG_SESSION_TYPE) with no compositor and no DISPLAY:
#                    Qt tries Wayland, then X, and the line names both
# Needs: Xvfb (xvfb) and xdpyinfo (x11-utils) for the dead display.

set -u -o pipefail

app=${1:-}
case_name=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
case_label=$case_name

readonly NO_COMPOSITOR="quiz-no-compositor"

work=$(mktemp -d "${TMPDIR:-/tmp}/no_display.XXXXXX") || exit 1

clean_up_on_exit

[[ -n $app && -x $app ]] || fail "usage: $0 PATH-TO-light-quanta-quiz CASE (got '${app}')"

# Nothing of the desktop this may run in may reach the quiz.
private_session
unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP
expected=() # what the line must name

case $case_name in
unset)
    expected=("DISPLAY is not set")
    ;;
dead)
    require_commands Xvfb xdpyinfo
    step="start and stop Xvfb"
    start_private_xvfb
    stop "${started[0]}"
    started=()
    expected=("\"$DISPLAY\"")
    ;;
garbage)
    export DISPLAY="no display at all"
    expected=("\"$DISPLAY\"")
    ;;
wayland)
    export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$NO_COMPOSITOR
    expected=("Wayland display \"$NO_COMPOSITOR\"")
    ;;
wayland-session)
    export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$NO_COMPOSITOR
    expected=("Wayland display \"$NO_COMPOSITOR\"" "DISPLAY is not set")
    ;;
*)
    fail "unknown case '$case_name'"
    ;;
esac

step="run the program"
# Should a new X server take the dead one's number, the quiz would show its window there.
timeout "$EXIT_SECONDS" "$app" >"$work/stdout.log" 2>"$work/stderr.log"
status=$?
((status == 124)) && fail "the program still ran after $EXIT_SECONDS s"
((status == 1)) || fail "the program exited with status $status, not 1"
[[ -s $work/stdout.log ]] && fail "the program wrote to stdout"
mapfile -t lines <"$work/stderr.log"
((${#lines[@]} == 1)) || fail "the program wrote ${#lines[@]} lines to stderr, not one"
line=${lines[0]}
[[ $line == *"needs a graphical desktop"* ]] ||
    fail "the line does not say what the quiz needs: $line"
for name in "${expected[@]}"; do
    [[ $line == *"$name"* ]] || fail "the line does not name $name: $line"
done
echo "ok: $case_name: status 1 and one line: $line"

#!/usr/bin/env bash
# gtk_theme_palettes_test on a private Xvfb, where its copy under Qt's GTK theme can start
# GTK; the test itself runs on the offscreen platform.
#
# Usage: gtk_theme_palettes_test.sh PATH-TO-gtk_theme_palettes_test
# Needs: Xvfb (xvfb); xdpyinfo (x11-utils).

set -u -o pipefail

test_program=${1:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/gtk_theme_palettes.XXXXXX") || exit 1
case_label=palettes
clean_up_on_exit

[[ -n $test_program && -x $test_program ]] ||
    fail "usage: $0 PATH-TO-gtk_theme_palettes_test (got '$test_program')"
require_commands Xvfb xdpyinfo
private_session
step="start Xvfb"
start_private_xvfb
step="compare the palettes"
QT_QPA_PLATFORM=offscreen "$test_program" || fail "the palettes differ from the GTK theme's"

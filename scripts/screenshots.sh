#!/usr/bin/env bash
# Takes the README's pictures of the quiz: runs the real program on a private Xvfb with the
# small window manager openbox, for title bars as on a desktop, answers it from the
# keyboard with xdotool and saves question 1, question 8, question 12 and the result, each
# window with its frame, as docs/screenshots/*.png. Run it again whenever a window changes
# and commit the pictures with the change.
#
# Usage: scripts/screenshots.sh [PATH-TO-light-quanta-quiz]
# Without a path it builds the program in build/screenshots first. Like scripts/run.sh it
# installs the Debian packages it needs when run as root.
#
# The pictures are the same on every run: the screen has 96 DPI and no scaling, the title
# bars use the stand-in's Liberation Sans, the pointer stays off the windows, every
# answer is right (the result shows 15), and where the caret blinks in the answer field the
# picture shows it.

set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/../tests/x_session.sh
source tests/x_session.sh

readonly PACKAGES=(xvfb x11-utils xdotool openbox imagemagick)
declare -rA PICTURE=([1]=question-01 [8]=question-08 [12]=question-12 [16]=result)
# Client sizes in pixels at 96 DPI: a check that nothing scaled the windows.
declare -rA CLIENT_SIZE=([1]=582x365 [8]=525x366 [12]=525x433 [16]=285x156)
readonly FRAMES=16 # over 1.6 s, so that both phases of the caret's blink are seen
readonly out=docs/screenshots

fail() { # message: run by hand rather than by CTest, so it names the script
    echo "screenshots: $*" >&2
    exit 1
}

if (($# > 0)); then
    app=$(realpath "$1")
    [[ -x $app ]] || fail "$1 is not an executable"
    bash scripts/ensure-packages.sh "${PACKAGES[@]}"
else
    mapfile -t build_packages <scripts/build-packages.txt
    bash scripts/ensure-packages.sh "${build_packages[@]}" "${PACKAGES[@]}"
    cmake -S . -B build/screenshots -DCMAKE_BUILD_TYPE=Release -DQUIZ_BUILD_TESTS=OFF >/dev/null
    cmake --build build/screenshots -j"$(nproc)" --target light-quanta-quiz >/dev/null
    app=$PWD/build/screenshots/bin/light-quanta-quiz
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
clean_up_on_exit

xvfb_options=(-dpi 96) # the 96 DPI at which nothing is scaled
start_private_xvfb
private_session
# Only what this script sets: no desktop settings, scale factors or styles from the caller.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_QPA_PLATFORMTHEME
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"

font() { # place
    echo "<font place=\"$1\"><name>Liberation Sans</name><size>9</size><weight>bold</weight></font>"
}
cat >"$work/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <placement><policy>Smart</policy></placement>
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    $(font ActiveWindow)
    $(font InactiveWindow)
  </theme>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
started+=($!)
# A window manager that has taken the screen names its check window on the root.
for ((i = 0; ; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    ((i < WAIT_SECONDS * 10)) || fail "openbox did not start within $WAIT_SECONDS s"
    sleep 0.1
done
xdotool mousemove 1023 767 # no hover on any button

# Saves the window with its frame. Of the frames taken over the caret's blink, those seen
# more than once show a finished drawing; the darkest of them has the caret.
picture() { # question number, window id
    local number=$1 id=$2 i size
    size=$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ { print $2 }')
    [[ $size == "${CLIENT_SIZE[$number]}" ]] ||
        fail "$(title_of "$number") is $size, not ${CLIENT_SIZE[$number]}"
    for ((i = 0; i < FRAMES; i++)); do
        import -window "$id" -frame "$work/frame-$i.png"
        sleep 0.1
    done
    local best
    best=$(identify -precision 15 -format '%# %[fx:mean] %f\n' "$work"/frame-*.png |
        awk '{ seen[$1]++; mean[$1] = $2; file[$1] = $3 }
             END { for (s in seen) if (seen[s] > 1 && (best == "" || mean[s] < mean[best])) best = s
                   if (best != "") print file[best] }')
    [[ -n $best ]] || fail "$(title_of "$number") never showed the same picture twice"
    convert "$work/$best" -strip "$out/${PICTURE[$number]}.png"
    rm "$work"/frame-*.png
    echo "$out/${PICTURE[$number]}.png: $(identify -format '%wx%h' "$out/${PICTURE[$number]}.png")"
}

mkdir -p "$out"
"$app" >"$work/quiz.log" 2>&1 &
app_pid=$!
for ((n = 1; n <= 16; n++)); do
    id=$(wait_for_window "$n")
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    [[ -n ${PICTURE[$n]:-} ]] && picture "$n" "$id"
    ((n == 16)) && break
    answer=${QUIZ_KEY[n - 1]}
    if field_first "$n"; then
        xdotool type "$answer" && xdotool key Tab Return
    else
        xdotool key Tab && xdotool type "$answer" && xdotool key shift+Tab Return
    fi
done

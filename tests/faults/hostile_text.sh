#!/usr/bin/env bash
# Hostile text in form1's answer field of the real quiz on a private Xvfb: a long paste in
# scripts the stand-in faces lack, or a character they lack typed under a broken system
# font configuration. The field must take the text whole and keep answering: the test
# copies the field's text back through the clipboard and compares it, then closes the
# window; the program must end with status 0 and print nothing. How long a paste takes is
# the paste benchmark's to measure (bench/run_benchmarks.sh paste), not this test's.
#
# Usage: hostile_text.sh PATH-TO-light-quanta-quiz CASE
#   paste-ideographs   the 20,992 CJK ideographs U+4E00 to U+9FFF, pasted
#   paste-ten-scripts  12,400 letters of ten scripts (Greek, Arabic, Hebrew, Devanagari,
#                      Thai, CJK, emoji, Georgian, Armenian, runes), pasted
#   paste-astral       12,288 characters beyond U+FFFF, pasted
#   fontconfig-endless a snowman typed with FONTCONFIG_FILE=/dev/zero
#   fontconfig-aliases a snowman typed under a valid 26 MB configuration of 300,000 aliases
#   For the two font configurations the field must answer within RESPOND_SECONDS, the
#   program's memory stay under MEMORY_MIB, and nothing it started be left; the process it
#   starts to read the system's configuration must run a program of its own (exec), not a
#   copy of the quiz, and stay under LOOKUP_MIB.
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), xdotool, python3 with Xlib (python3-xlib).

set -u -o pipefail

app=${1:-}
case_name=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
text_tool="$here/x_text_tool.py"
tool="$here/../e2e/x_window_tool.py"
# shellcheck source=SCRIPTDIR/../x_session.sh
source "$here/../x_session.sh"
case_label=$case_name

readonly PASTE_SECONDS=60  # a paste may be slow; that it arrives whole is what counts here
readonly RESPOND_SECONDS=5 # the field answers long before: the system's set-up gets 0.5 s
readonly MEMORY_MIB=100    # the quiz's whole run peaks at about 42 MiB
readonly LOOKUP_MIB=300    # the font lookup may map 256 MiB at most

prepare_x_run hostile_text
clean_up_on_exit

# The text of a case, as UTF-8 into the file.
write_text() { # case file
    "$python" - "$1" "$2" <<'EOF'
import sys
case, path = sys.argv[1], sys.argv[2]
def run(first, last, count):
    return "".join(chr(first + i % (last - first + 1)) for i in range(count))
ten = [(0x391, 0x3A1), (0x621, 0x64A), (0x5D0, 0x5EA), (0x905, 0x939), (0xE01, 0xE2E),
       (0x4E00, 0x9FFF), (0x1F600, 0x1F64F), (0x10D0, 0x10FA), (0x531, 0x556), (0x16A0, 0x16EA)]
text = {
    "paste-ideographs": lambda: run(0x4E00, 0x9FFF, 20992),
    "paste-ten-scripts": lambda: "".join(run(first, last, 1240) for first, last in ten),
    "paste-astral": lambda: run(0x20000, 0x2FFFF, 12288),
}.get(case, lambda: "\u2603")()
open(path, "w", encoding="utf-8").write(text)
EOF
}

write_aliases() { # file: a valid configuration, the system's own and 300,000 aliases more
    "$python" - "$1" <<'EOF'
import sys
with open(sys.argv[1], "w") as f:
    f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
            '<fontconfig>\n<include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n')
    for i in range(300000):
        f.write(f"<alias><family>Alias {i}</family>"
                "<prefer><family>DejaVu Sans</family></prefer></alias>\n")
    f.write("</fontconfig>\n")
EOF
}

# Looks at the quiz's child processes while it takes the typed character, until the file
# typed appears: one line "PID PROGRAM PEAK-KIB" for each process at each look.
watch_lookups() {
    local pid
    until [[ -e $work/typed ]]; do
        for pid in $(pgrep -P "$app_pid"); do
            # A process may end between any two looks.
            echo "$pid $(readlink "/proc/$pid/exe") $(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")"
        done 2>/dev/null
        sleep 0.01
    done
}

step="prepare the text"
case $case_name in
paste-*) ;;
fontconfig-endless) export FONTCONFIG_FILE=/dev/zero ;;
fontconfig-aliases)
    write_aliases "$work/aliases.conf" || fail "could not write the configuration"
    export FONTCONFIG_FILE=$work/aliases.conf
    ;;
*) fail "unknown case '$case_name'" ;;
esac
write_text "$case_name" "$work/text" || fail "could not write the text"

step="start Xvfb"
start_private_xvfb
private_session
step="start the program"
"$app" >"$work/stdout.log" 2>"$work/stderr.log" &
app_pid=$!
step="form1"
wid=$(wait_for_window 1) || exit 1
give_focus "$wid"

offer() { # file: own the clipboard with its text until the quiz takes it; offer_pid is that
    "$python" "$text_tool" offer "$1" >"$work/offer.out" 2>>"$work/clipboard.log" &
    offer_pid=$!
    started+=("$offer_pid")
    wait_until "the clipboard could not be taken" grep -q offered "$work/offer.out"
}

if [[ $case_name == paste-* ]]; then
    step="paste"
    offer "$work/text"
    xdotool key ctrl+v || fail "xdotool could not send the keys"
    answer_seconds=$PASTE_SECONDS
else
    step="type"
    watch_lookups >"$work/lookups" &
    watcher_pid=$!
    started+=("$watcher_pid")
    # xdotool would map the snowman onto a key of the keyboard for a moment, and the quiz
    # can read the key after the mapping has gone back.
    "$python" "$text_tool" bind 2603 || fail "no key for the snowman"
    xdotool key U2603 || fail "xdotool could not type the snowman"
    answer_seconds=$RESPOND_SECONDS
    # Something to take the place of, so that the quiz's copy can be told from no copy.
    printf 'none' >"$work/placeholder"
    offer "$work/placeholder"
fi

# The quiz copies the field's text once it has taken the keys before: it has answered when
# it owns the clipboard, which ends the program that held it.
step="copy the field's text back"
xdotool key ctrl+a ctrl+c || fail "xdotool could not send the keys"
for ((i = 0; i < answer_seconds * 10; i++)); do
    running "$offer_pid" || break
    sleep 0.1
done
running "$offer_pid" && fail "the field did not copy its text within $answer_seconds s"
"$python" "$text_tool" take "$RESPOND_SECONDS" >"$work/taken" 2>>"$work/clipboard.log" ||
    fail "the quiz handed over no text"
cmp -s "$work/text" "$work/taken" ||
    fail "the field holds $(wc -m <"$work/taken") characters, not the $(wc -m <"$work/text") given"

if [[ $case_name == fontconfig-* ]]; then
    step="memory"
    peak=$(awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$app_pid/status")
    ((peak < MEMORY_MIB)) || fail "the program grew to $peak MiB"
    step="font lookup"
    : >"$work/typed"
    wait "$watcher_pid"
    # The last look at each process shows what it ran to the end: a process started with
    # posix_spawn is a copy of the quiz only until its exec, for some microseconds.
    read -r lookups copies lookup_peak < <(awk -v quiz="$(readlink "/proc/$app_pid/exe")" '
        NF == 3 { program[$1] = $2; if ($3 > peak[$1]) peak[$1] = $3 }
        END {
            for (pid in program) { n++; if (program[pid] == quiz) copies++; if (peak[pid] > most) most = peak[pid] }
            print n + 0, copies + 0, int(most / 1024)
        }' "$work/lookups")
    ((lookups > 0)) || fail "no process was seen reading the system's font configuration"
    ((copies == 0)) || fail "$copies of the $lookups processes started ran the quiz's own program"
    ((lookup_peak < LOOKUP_MIB)) || fail "the font lookup grew to $lookup_peak MiB"
    echo "the font lookup ran its own program and peaked at $lookup_peak MiB"
fi
# The font lookup that read the system's font configuration has ended and been reaped,
# whether it answered or not.
step="helpers"
left=$(pgrep -P "$app_pid" | tr '\n' ' ')
[[ -z $left ]] || fail "processes the program started are still there: $left"

step="close form1"
"$python" "$tool" close "$wid" || fail "could not send WM_DELETE_WINDOW"
quiz_ends_in_time || fail "the program is still running $EXIT_SECONDS s after the close"
reap_quiz
[[ -s $work/stderr.log ]] && fail "the program wrote to stderr"
[[ -s $work/stdout.log ]] && fail "the program wrote to stdout"
echo "ok: $case_name: the field took the text whole and answered; the program printed nothing"

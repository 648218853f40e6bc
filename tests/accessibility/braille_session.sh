# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # step, work and python are those of the sourcing script
# Sourced after x_session.sh by the scripts that read the quiz on a braille display: BRLTTY
# with its Virtual driver and a display of 40 cells of our own (braille_display.py), set up
# as a teacher sets it up for a learner, with the Russian text table in BRLTTY's settings
# file, and its programming interface, which Orca writes to, on a socket of its own.
# Needs brltty; python3 with brlapi (python3-brlapi), in $python.

BRAILLE_DISPLAY="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/braille_display.py"
readonly BRAILLE_DISPLAY
# The manual page, whose line for BRLTTY's settings file the session takes as a teacher does.
MANUAL_PAGE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging/man" && pwd)/light-quanta-quiz.1"
readonly MANUAL_PAGE
# Where every BrlAPI client and server looks for the local sockets; not to be moved.
readonly BRLAPI_SOCKETS=/var/lib/BrlAPI

# True once BRLTTY tells its clients that the display has 40 cells.
display_has_its_size() {
    [[ $("$python" -c 'import brlapi; print(brlapi.Connection().displaySize[0])' 2>/dev/null) == 40 ]]
}

# BRLTTY on the display, the display's lines logged in $braille_log, its keys taken by the
# pipe $braille_keys; BRLAPI_HOST and BRLAPI_AUTH exported for Orca. Returns once BRLTTY
# reports the display's size: Orca started before that gives braille up for the whole run.
start_brltty() {
    local number i
    step="start BRLTTY"
    # A BrlAPI socket number that no other BRLTTY on the machine holds.
    for ((i = 0; i < 20; i++)); do
        number=$((20000 + RANDOM % 10000))
        [[ -e $BRLAPI_SOCKETS/$number ]] || break
    done
    export BRLAPI_HOST=":$number" BRLAPI_AUTH=none
    braille_log="$work/braille-lines.jsonl" braille_keys="$work/braille-keys"
    mkfifo "$braille_keys"
    # The line that the manual page has a teacher put into /etc/brltty.conf: without it
    # BRLTTY picks its table by the locale, and outside a Russian one every Cyrillic letter
    # is a full cell.
    grep -m1 -x 'text-table [[:alnum:]_-]*' "$MANUAL_PAGE" >"$work/brltty.conf" ||
        fail "the manual page gives no text-table line for BRLTTY's settings"
    brltty --no-daemon --standard-error --configuration-file="$work/brltty.conf" \
        --preferences-file="$work/brltty.prefs" --writable-directory="$work" \
        --updatable-directory="$work" --pid-file="$work/brltty.pid" \
        --braille-driver=vr --braille-device="server:$work/braille.socket" \
        --screen-driver=no --speech-driver=no --api-parameters="Host=$BRLAPI_HOST,Auth=none" \
        --log-level=info >"$work/brltty.log" 2>&1 &
    started+=($!)
    wait_until "BRLTTY made no socket for its display" test -S "$work/braille.socket"
    step="start the braille display"
    "$python" "$BRAILLE_DISPLAY" "$work/braille.socket" "$braille_log" "$braille_keys" \
        >"$work/braille-display.log" 2>&1 &
    started+=($!)
    wait_until "BRLTTY did not report a display of 40 cells" display_has_its_size
}

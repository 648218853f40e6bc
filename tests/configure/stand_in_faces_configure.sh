#!/usr/bin/env bash
# Configure finds Liberation Sans 2 wherever the system's font configuration keeps it, and
# refuses 1.x. Each case configures the source tree afresh in a mount namespace of its own,
# with Debian's folders of the face hidden under an empty one and a font configuration
# (FONTCONFIG_FILE) that knows only a scratch folder:
#   fontconfig-folder  copies of the two faces in that folder: taken
#   fontconfig-1.x     there, a regular face whose version string says 1.x: refused
#   named              the two faces named by LIBERATION_SANS_Regular and _Bold, none in the
#                      folder: taken
#   named-1.x          the same, the regular face saying 1.x: refused
# Exits with 77 (skipped) where no mount namespace can be made: neither root nor user
# namespaces.
#
# Usage: stand_in_faces_configure.sh CMAKE SOURCE-DIR REGULAR-FACE BOLD-FACE
set -u -o pipefail

cmake=$1 source=$2 regular=$3 bold=$4
hidden=(/usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation)
namespace=(unshare --mount)
((EUID == 0)) || namespace+=(--map-root-user)
"${namespace[@]}" true 2>/dev/null || {
    echo "skipped: no mount namespace can be made here"
    exit 77
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/stand_in_faces_configure.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/empty" "$scratch/cache" "$scratch/known" "$scratch/named"
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$scratch/known</dir><cachedir>$scratch/cache</cachedir></fontconfig>
CONF
# The regular face as a 1.x would be: the same file with its version string changed.
python3 - "$regular" "$scratch/LiberationSans-Regular-1.ttf" <<'PY' || exit 1
import sys
face = open(sys.argv[1], "rb").read()
assert b"Version 2." in face
open(sys.argv[2], "wb").write(face.replace(b"Version 2.", b"Version 1."))
PY

failed=0
for case in fontconfig-folder fontconfig-1.x named named-1.x; do
    rm -rf "$scratch/build" "$scratch/known"/* "$scratch/named"/* "$scratch/cache"/*
    regular_copy=$regular
    [[ $case == *-1.x ]] && regular_copy=$scratch/LiberationSans-Regular-1.ttf
    options=()
    case $case in
    fontconfig-*)
        cp "$regular_copy" "$scratch/known/LiberationSans-Regular.ttf"
        cp "$bold" "$scratch/known/LiberationSans-Bold.ttf"
        expected=$scratch/known
        ;;
    named*)
        cp "$regular_copy" "$scratch/named/LiberationSans-Regular.ttf"
        cp "$bold" "$scratch/named/LiberationSans-Bold.ttf"
        options=(-DLIBERATION_SANS_Regular="$scratch/named/LiberationSans-Regular.ttf"
            -DLIBERATION_SANS_Bold="$scratch/named/LiberationSans-Bold.ttf")
        expected=$scratch/named
        ;;
    esac
    status=0
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    FONTCONFIG_FILE=$scratch/fonts.conf "${namespace[@]}" bash -c '
        empty=$1 && shift
        while [[ $1 != -- ]]; do
            [[ -d $1 ]] && { mount --bind "$empty" "$1" || exit 1; }
            shift
        done
        shift
        exec "$@"' hide "$scratch/empty" "${hidden[@]}" -- \
        "$cmake" -S "$source" -B "$scratch/build" -DQUIZ_BUILD_TESTS=OFF "${options[@]}" \
        >"$scratch/configure.log" 2>&1 || status=$?
    taken=$(sed -n 's/^LIBERATION_SANS_Regular:FILEPATH=//p' "$scratch/build/CMakeCache.txt" \
        2>/dev/null)
    if [[ $case == *-1.x ]]; then
        # The refusal names the version; CMake wraps its messages at spaces.
        if ((status != 0)) && tr -s ' \n' ' ' <"$scratch/configure.log" |
            grep -q "Version 1\."; then
            echo "ok: $case: configure refused the face of version 1.x"
            continue
        fi
        echo "FAIL: $case: configure did not refuse the 1.x face (status $status)"
    else
        if ((status == 0)) && [[ $taken == "$expected/LiberationSans-Regular.ttf" ]]; then
            echo "ok: $case: configure took $taken"
            continue
        fi
        echo "FAIL: $case: status $status, took '$taken', not the face in $expected"
    fi
    cat "$scratch/configure.log"
    failed=1
done
exit "$failed"

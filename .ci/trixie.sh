#!/usr/bin/env bash
# shellcheck disable=SC2016 # the quoted commands are expanded by the shell in the chroot
# CI: the README's test command on Debian 13 as a new user meets it: a trixie made from
# nothing with debootstrap, from the mirror this machine's apt uses, a clone of the commit
# checked out, and a bare root shell (no locale, no desktop session, no terminal). Then the
# Debian package is built there, checked with trixie's lintian, installed and started.
# The chroot lives in namespaces of its own: its mounts are never seen on this machine, its
# Xvfb displays, session buses and Orca cannot meet this machine's, and no process of it
# outlives the stage. Changes not committed are not in the clone; nothing is kept between
# runs. Every step runs even where the tests failed, and then the stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly release=trixie
readonly source_dir=/root/light-quanta-quiz
readonly out_dir=/root/out
readonly package=light-quanta-quiz

stage() { # name, then the command
    local name=$1 start=$SECONDS status=0
    shift
    echo "== $release: $name"
    "$@" || status=$?
    echo "== $release: $name: $((SECONDS - start)) s, status $status"
    return "$status"
}

# A command whose output is shown only where it fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    ((status == 0)) || cat "$log" >&2
    rm -f "$log"
    return "$status"
}

# A command in the chroot as root in a bare shell: nothing of this machine's environment.
in_chroot() { # root, then the command, run in the source folder
    local root=$1
    shift
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root /bin/bash -c 'cd "$0" && exec "$@"' "$source_dir" "$@"
}

# The same without a network: only a loopback of its own, so that X displays and abstract
# sockets cannot clash with those of this machine.
in_chroot_offline() { # root, then the command
    unshare --net -- bash -c 'ip link set lo up && "$@"' offline in_chroot "$@"
}

mounted=()
unmount_all() {
    # PID 1 of the namespace: whatever the steps left running ends before its files go.
    kill -KILL -1 2>/dev/null || true
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount --lazy "${mounted[i]}"
    done
}

mount_into() { # target, then the mount options
    local target=$1
    shift
    mount "$@" "$target"
    mounted+=("$target")
}

# In a mount and PID namespace of its own (see the end of this file).
in_namespace() { # root
    local root=$1 status=0
    trap unmount_all EXIT
    # A mount point of its own, so that a test in the chroot can make its own mount
    # namespace private (the configure test hides Debian's font folders so).
    mount_into "$root" --bind "$root"
    mount_into "$root/proc" -t proc proc
    mount_into "$root/sys" -t sysfs sysfs
    mount_into "$root/dev" --bind /dev
    mount_into "$root/dev/pts" --bind /dev/pts
    mount_into "$root/dev/shm" -t tmpfs -o mode=1777 tmpfs

    # What the test command installs first, here with the network; the command itself then
    # finds nothing missing and runs whole without one. With them, GNOME's and KDE's
    # compositors: the suite then also takes the quiz under Orca in a GNOME and a KDE
    # session on Wayland, as Debian 13 sets them up.
    export -f in_chroot
    export source_dir
    stage "packages of the test command" quietly in_chroot "$root" \
        bash scripts/ensure-packages.sh scripts/build-packages.txt scripts/test-packages.txt \
        scripts/trixie-test-packages.txt
    # A test skips only where the machine lacks what it needs (GNOME's or KDE's compositor
    # on Wayland, pywayland, root, a mount namespace), as Debian 12 lacks mutter 48. Here all
    # of it is installed, and a skip would leave Orca 48 on Wayland untested while the stage
    # passed: so it fails the stage.
    test_log=$(mktemp)
    if ! stage "bash scripts/test.sh" in_chroot_offline "$root" bash scripts/test.sh |
        tee "$test_log"; then
        status=1
        # The whole log of the tests outlives the chroot, for what the reasons above leave out.
        mkdir -p build
        cp "$root$source_dir/build/default/Testing/Temporary/LastTest.log" \
            build/trixie-LastTest.log || true
    elif grep -q "^The following tests did not run:" "$test_log"; then
        echo "== $release: tests were skipped (listed above), where each of them can run" >&2
        status=1
    fi
    rm -f "$test_log"

    # The suite has just run on this release; the package's own run of it is on Debian 12.
    stage "package" quietly in_chroot "$root" \
        env DEB_BUILD_OPTIONS=nocheck bash scripts/package.sh "$out_dir"
    # Every tag fails, infos and pedantic ones too, unless debian/ overrides it with its reason,
    # as on Debian 12, but one: trixie's AppStream warns that the metainfo names no home page,
    # which the quiz has not (packaging/validate_metainfo.sh accepts that finding alone). An
    # override in debian/ would be an unknown tag, an error, to Debian 12's lintian.
    stage "lintian" in_chroot "$root" bash -c 'bash scripts/ensure-packages.sh lintian >/dev/null &&
        lintian --info --pedantic --fail-on error,warning,info,pedantic \
            --suppress-tags appstream-metadata-validation-failed "$0"/*.deb' "$out_dir"
    stage "install and start" in_chroot "$root" bash -c '
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$0"/"$1"_*.deb >/dev/null
        # Still waiting for an answer at the timeout, with nothing said, in a session with
        # no locale and no desktop.
        status=0
        output=$(cd / && QT_QPA_PLATFORM=offscreen timeout 3 "$1" 2>&1) || status=$?
        [[ $status -eq 124 && -z $output ]] || {
            printf "%s\n" "$output" >&2
            echo "the installed quiz ended with $status or printed messages" >&2
            exit 1
        }
        echo "the installed quiz ran on the offscreen platform until stopped, silently"' \
        "$out_dir" "$package"
    return "$status"
}

if [[ ${1:-} == --in-namespace ]]; then
    in_namespace "$2"
    exit
fi

bash scripts/ensure-packages.sh debootstrap util-linux iproute2 git
# The mirror this machine's apt uses.
mirror=$(awk '$1 == "URIs:" { print $2; exit }' /etc/apt/sources.list.d/debian.sources \
    2>/dev/null || true)
[[ -n $mirror ]] || mirror=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {
    print $i; exit } }' /etc/apt/sources.list 2>/dev/null || true)
[[ -n $mirror ]] || { echo "no Debian mirror found in this machine's apt sources" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/$release.XXXXXX")
# The chroot's own mounts were only ever in the namespace, which has ended by now; an
# interrupted debootstrap may have left its proc and sys mounted here.
remove_scratch() {
    local target
    while read -r target; do
        umount --lazy "$target"
    done < <(findmnt -rno TARGET | grep -F "$scratch/" | sort -r)
    rm -rf --one-file-system "$scratch"
}
trap remove_scratch EXIT
root=$scratch/root
stage "debootstrap" quietly debootstrap --variant=minbase "$release" "$root" "$mirror"
# Services that packages would start on installing have no place in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
git clone --quiet --no-hardlinks "$PWD" "$root$source_dir"

unshare --mount --pid --fork --mount-proc -- bash "$0" --in-namespace "$root"

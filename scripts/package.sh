#!/usr/bin/env bash
# Builds the Debian packages of the commit checked out and puts into OUTDIR what a
# distribution takes: the upstream tarball (the commit without debian/, from git archive),
# the source package (.dsc and its debian/ tarball), the .deb files, the .buildinfo and
# .changes files and the build log. Changes not committed are not in them. The build runs
# in a scratch folder, so that neither the clone nor the folder above it fills with build
# files. The build dependencies come from debian/control (DEB_BUILD_PROFILES=nocheck leaves
# out the tests'): installed with apt-get when run as root, otherwise the line to run is
# printed.
#
# Usage: scripts/package.sh OUTDIR
set -euo pipefail

[[ $# -eq 1 ]] || {
    echo "usage: $0 OUTDIR" >&2
    exit 2
}
mkdir -p "$1"
out=$(realpath "$1")
cd "$(dirname "$0")/.."
# The files unpacked for the build, and so the source package, get the same modes whatever
# the caller's umask.
umask 022

bash scripts/ensure-packages.sh dpkg-dev git xz-utils
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    if [[ $(id -u) -eq 0 ]]; then
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq ./
    else
        dpkg-checkbuilddeps || true
        echo "Install the build dependencies from this folder with:" >&2
        echo "  sudo apt-get build-dep ./" >&2
        echo "or, on a system without sudo, with root's password:" >&2
        echo "  su -c 'apt-get build-dep ./'" >&2
        exit 1
    fi
fi
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "note: changes not committed are not in the packages" >&2

package=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
work=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
trap 'rm -rf "$work"' EXIT
# git archive dates every file by the commit and xz compresses alike on one thread, so the
# same commit always gives the same tarball.
orig="$work/${package}_$upstream.orig.tar.xz"
git archive --format=tar --prefix="$package-$upstream/" HEAD -- . ':(exclude)debian' |
    xz -6 --threads=1 >"$orig"
tar --extract --file="$orig" --directory="$work"
git archive --format=tar HEAD debian | tar --extract --directory="$work/$package-$upstream"

log="$out/${package}_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).build"
if ! (cd "$work/$package-$upstream" && dpkg-buildpackage -us -uc) >"$log" 2>&1; then
    tail -n 50 "$log" >&2
    echo "the package build failed; its log is $log" >&2
    exit 1
fi
made=("$orig" "$work"/*.dsc "$work"/*.debian.tar.* "$work"/*.deb "$work"/*.buildinfo
    "$work"/*.changes)
mv "${made[@]}" "$out"/
ls "$out"/*.orig.tar.* "$out"/*.dsc "$out"/*.deb

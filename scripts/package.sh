#!/usr/bin/env bash
# Builds the Debian package from debian/ and puts the .deb files and the build log into
# OUTDIR. The build runs in a copy of the sources that git tracks, so that neither the
# clone nor the folder above it fills with build files. The build dependencies come from
# debian/control: installed with apt-get when run as root, otherwise the line to run is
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

bash scripts/ensure-packages.sh dpkg-dev git
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    if [[ $(id -u) -eq 0 ]]; then
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq ./
    else
        dpkg-checkbuilddeps || true
        echo "Install the build dependencies from this folder with:" >&2
        echo "  sudo apt-get build-dep ./" >&2
        exit 1
    fi
fi

package=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
work=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir="$work/$package-$version"
mkdir "$source_dir"
git ls-files -z | tar --null --files-from=- --create | tar --extract --directory="$source_dir"

log="$out/${package}_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).build"
if ! (cd "$source_dir" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
    tail -n 50 "$log" >&2
    echo "the package build failed; its log is $log" >&2
    exit 1
fi
mv "$work"/*.deb "$out"/
ls "$out"/*.deb

#!/usr/bin/env bash
# CI: builds the Debian package in a fresh build folder, installs it with apt as a user
# would, checks what it installed and starts the installed quiz on the offscreen platform.
# The package is removed again at the end, so that the next run starts from nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-shlibdeps and file find the package's dependencies; the validators check the
# installed desktop entry and metainfo.
bash scripts/ensure-packages.sh scripts/build-packages.txt \
    dpkg-dev file desktop-file-utils appstream

package=light-quanta-quiz
app_id=org.example.LightQuantaQuiz
remove_package() {
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >/dev/null
    fi
}
remove_package
scratch=$(mktemp -d)
trap 'remove_package; rm -rf "$scratch"' EXIT

rm -rf build/package
cmake --preset default -B build/package -DQUIZ_BUILD_TESTS=OFF >/dev/null
cmake --build build/package -j"$(nproc)" >/dev/null
(cd build/package && cpack -G DEB)
debs=(build/package/"$package"_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb"

fail() { echo "package check failed: $*" >&2; exit 1; }
for file in /usr/bin/$package \
    /usr/share/applications/$app_id.desktop \
    /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    /usr/share/icons/hicolor/64x64/apps/$app_id.png \
    /usr/share/doc/$package/copyright; do
    dpkg -S "$file" >/dev/null 2>&1 || fail "$file does not belong to the package"
    [ -s "$file" ] || fail "$file is missing or empty"
done
[ "$(command -v $package)" = /usr/bin/$package ] || fail "$package on PATH is not /usr/bin's"
if ldd /usr/bin/$package | grep 'not found'; then fail "libraries are missing"; fi
desktop-file-validate /usr/share/applications/$app_id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml

# The quiz waits for an answer forever: still running after the timeout, with nothing said
# on the terminal (no missing plugin, font or icon), is a good start.
mkdir -m 700 "$scratch/runtime"
status=0
(cd / && env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=offscreen timeout 3 $package) >"$scratch/output" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$scratch/output" >&2; fail "the quiz ended with $status"; }
[ ! -s "$scratch/output" ] || { cat "$scratch/output" >&2; fail "the quiz printed messages"; }
echo "the installed quiz ran on the offscreen platform until stopped"

echo "package: $deb, $(stat -c %s "$deb") bytes," \
     "Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

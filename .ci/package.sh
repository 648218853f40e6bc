#!/usr/bin/env bash
# CI: the Debian package as a distribution would take it. Built twice, from two clones at
# different paths, at different times, in another time zone, under another umask and once
# with the test suite and once without, the .deb files must be byte for byte the same
# (diffoscope shows where they are not). Then
# lintian, blhc on the build log and hardening-check on the program must find nothing; the
# package is installed with apt as a user would, what it installed is checked, and the
# installed quiz runs on the offscreen platform and plays a whole run natively on Wayland.
# The package is removed again at the end, so that the next run starts from nothing.
# The clones are of the commit checked out: changes not committed are not in them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh scripts/release-packages.txt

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
fail() { echo "package check failed: $*" >&2; exit 1; }

build() { # clone-path out-path, then the environment to build in
    local clone=$1 out=$2
    shift 2
    git clone --quiet --no-hardlinks "$PWD" "$clone"
    mkdir -p "$clone.tmp"
    env "$@" TMPDIR="$clone.tmp" bash "$clone/scripts/package.sh" "$out" >/dev/null || {
        cat "$out"/*.build >&2
        fail "the package build in $clone failed"
    }
}
first=$scratch/first
second=$scratch/second
build "$scratch/a/$package" "$first" TZ=UTC
# The first build ran the test suite, as a packager's does; the second need not run it again,
# and whether it runs must make no difference to the packages either.
(umask 0002 && build "$scratch/b/a/longer/way/to/the/quiz" "$second" TZ=Asia/Vladivostok \
    DEB_BUILD_OPTIONS=nocheck)

debs=("$first"/*.deb)
others=("$second"/*.deb)
[[ ${#others[@]} -eq ${#debs[@]} ]] || fail "the builds made different packages"
for deb in "${debs[@]}"; do
    other=$second/$(basename "$deb")
    [[ -f $other ]] || fail "the second build made no $(basename "$deb")"
    if ! cmp "$deb" "$other"; then
        diffoscope --text - "$deb" "$other" || true
        fail "$(basename "$deb") differs between the two builds"
    fi
done
sha256sum "${debs[@]}" "${others[@]}"
deb=$first/${package}_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -q DEB_HOST_ARCH).deb
[[ -f $deb ]] || fail "no $deb"

# Every tag fails, infos and pedantic ones too, unless debian/ overrides it with its reason.
# The source package, made for this check alone, has the copyright file's tags.
(cd "$scratch/a" && dpkg-source --build $package >/dev/null)
lintian --info --pedantic --fail-on error,warning,info,pedantic "${debs[@]}" "$scratch"/a/*.dsc
echo "lintian: no tag"
blhc "$first"/*.build
echo "blhc: no finding in the build log"
mkdir "$scratch/unpacked"
dpkg-deb --extract "$deb" "$scratch/unpacked"
# Control flow protection is not among Debian 12's build flags (dpkg-buildflags gives it
# from dpkg 1.22 on), and neither is stack clash protection, which hardening-check reports
# as unknown without failing; every other check must say yes.
hardening-check --nocfprotection "$scratch/unpacked/usr/bin/$package"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"

for file in /usr/bin/$package \
    /usr/share/applications/$app_id.desktop \
    /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    /usr/share/icons/hicolor/64x64/apps/$app_id.png \
    /usr/share/man/man1/$package.1.gz \
    /usr/share/man/ru/man1/$package.1.gz \
    /usr/share/doc/$package/changelog.gz \
    /usr/share/doc/$package/copyright; do
    dpkg -S "$file" >/dev/null 2>&1 || fail "$file does not belong to the package"
    [ -s "$file" ] || fail "$file is missing or empty"
done
[ "$(command -v $package)" = /usr/bin/$package ] || fail "$package on PATH is not /usr/bin's"
if ldd /usr/bin/$package | grep 'not found'; then fail "libraries are missing"; fi
desktop-file-validate /usr/share/applications/$app_id.desktop | tee "$scratch/desktop-entry"
[ ! -s "$scratch/desktop-entry" ] || fail "desktop-file-validate has findings"
bash packaging/validate_metainfo.sh /usr/share/metainfo/$app_id.metainfo.xml

# man finds the page in both languages, and it reads as a manual page.
[ "$(man -w $package)" = /usr/share/man/man1/$package.1.gz ] || fail "man finds $(man -w $package)"
[ "$(man -L ru -w $package)" = /usr/share/man/ru/man1/$package.1.gz ] ||
    fail "man finds no Russian page"
LC_ALL=C.UTF-8 man $package 2>&1 | grep -q "grade 11 physics quiz" || fail "the page reads wrong"

# Both licences, the quiz's and the embedded font's, reach the copyright file.
permission=$(grep '^Permission is hereby granted' LICENSE)
for text in "$permission" "SIL OPEN FONT LICENSE Version 1.1"; do
    grep -qF "$text" /usr/share/doc/$package/copyright || fail "the copyright file lacks '$text'"
done

# The quiz waits for an answer forever: still running after the timeout, with nothing said
# on the terminal (no missing plugin, font or icon), is a good start.
mkdir -m 700 "$scratch/runtime"
status=0
(cd / && env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=offscreen timeout 3 $package) >"$scratch/output" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$scratch/output" >&2; fail "the quiz ended with $status"; }
[ ! -s "$scratch/output" ] || { cat "$scratch/output" >&2; fail "the quiz printed messages"; }
echo "the installed quiz ran on the offscreen platform until stopped"

bash tests/wayland/quiz_under_weston.sh /usr/bin/$package /usr/share/applications/$app_id.desktop

echo "package: $deb, $(stat -c %s "$deb") bytes," \
     "Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

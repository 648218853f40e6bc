#!/usr/bin/env bash
# CI: the Debian packages as a distribution would take them. Built twice, from two clones
# at different paths, at different times, in another time zone, under another umask and
# once with the unit tests and once with the nocheck profile, the upstream tarball, the
# source package and the .deb files must be byte for byte the same (diffoscope shows where
# they are not). Then lintian on the source and binary packages, blhc on the build log and
# hardening-check on the program must find nothing; the package is installed with apt as a
# user would and what it installed is checked; and the tests of the whole program run
# against it as autopkgtests (debian/tests), as Debian's CI runs them, with one of the
# eight Orca runs. The package is removed again at the end, so that the next run starts
# from nothing.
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
# Not under /tmp, which the autopkgtests below get a fresh one of.
scratch=$(mktemp -d /var/tmp/package-ci.XXXXXX)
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
# Other builds share the machine: eight jobs at most.
build "$scratch/a/$package" "$first" TZ=UTC DEB_BUILD_OPTIONS=parallel=8
# The first build ran the unit tests, as a packager's does; the second is built with the
# nocheck profile, without the tests' build dependencies, and whether the tests are built
# must make no difference to the packages either.
(umask 0002 && build "$scratch/b/a/longer/way/to/the/quiz" "$second" TZ=Asia/Vladivostok \
    DEB_BUILD_OPTIONS="nocheck parallel=8" DEB_BUILD_PROFILES=nocheck)
grep -q "tests passed, 0 tests failed" "$first"/*.build || fail "the first build ran no tests"

version=$(dpkg-parsechangelog -S Version)
made=("$first"/*.orig.tar.* "$first"/*.dsc "$first"/*.debian.tar.* "$first"/*.deb)
others=("$second"/*.orig.tar.* "$second"/*.dsc "$second"/*.debian.tar.* "$second"/*.deb)
[[ ${#others[@]} -eq ${#made[@]} ]] || fail "the builds made different files"
for file in "${made[@]}"; do
    other=$second/$(basename "$file")
    [[ -f $other ]] || fail "the second build made no $(basename "$file")"
    if ! cmp "$file" "$other"; then
        diffoscope --text - "$file" "$other" || true
        fail "$(basename "$file") differs between the two builds"
    fi
done
sha256sum "${made[@]}" "${others[@]}"
dsc=$first/${package}_$version.dsc
deb=$first/${package}_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb
[[ -f $deb && -f $dsc ]] || fail "no $deb or $dsc"
# The upstream tarball is the commit without debian/, which comes in the source package.
upstream_files=$(tar --list --file="${made[0]}")
grep -q '^[^/]*/debian/' <<<"$upstream_files" && fail "the upstream tarball holds debian/"
grep -qx '[^/]*/CMakeLists.txt' <<<"$upstream_files" || fail "the upstream tarball is not the tree"

# Every tag fails, infos, pedantic and experimental ones too, unless debian/ overrides it
# with its reason.
lintian --info --pedantic --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$first"/*.changes
echo "lintian: no tag on the source or the binary packages"
blhc "$first"/*.build
echo "blhc: no finding in the build log"
mkdir "$scratch/unpacked"
dpkg-deb --extract "$deb" "$scratch/unpacked"
# Control flow protection is not among Debian 12's build flags (dpkg-buildflags gives it
# from dpkg 1.22 on), and neither is stack clash protection, which hardening-check reports
# as unknown without failing; every other check must say yes.
lookup=$(dpkg-deb --contents "$deb" | grep -o '/usr/[^ ]*/face-lookup$') ||
    fail "the package holds no font lookup"
hardening-check --nocfprotection "$scratch/unpacked/usr/bin/$package"
# The font lookup's reads and copies are into buffers whose size the compiler knows to be
# enough, or cannot know, and so are left unchecked under _FORTIFY_SOURCE: hardening-check
# finds no checked function in it, though it is built with the same flags (blhc above).
hardening-check --nocfprotection --nofortify "$scratch/unpacked$lookup"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"

for file in /usr/bin/$package \
    "$lookup" \
    /usr/share/applications/$app_id.desktop \
    /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    /usr/share/icons/hicolor/64x64/apps/$app_id.png \
    /usr/share/man/man1/$package.1.gz \
    /usr/share/man/ru/man1/$package.1.gz \
    /usr/share/doc/$package/changelog.Debian.gz \
    /usr/share/doc/$package/copyright; do
    dpkg -S "$file" >/dev/null 2>&1 || fail "$file does not belong to the package"
    [ -s "$file" ] || fail "$file is missing or empty"
done
[ "$(command -v $package)" = /usr/bin/$package ] || fail "$package on PATH is not /usr/bin's"
if ldd /usr/bin/$package | grep 'not found'; then fail "libraries are missing"; fi
bash packaging/validate_desktop_entry.sh /usr/share/applications/$app_id.desktop
bash packaging/validate_metainfo.sh /usr/share/metainfo/$app_id.metainfo.xml

# man finds the page in both languages, and it reads as a manual page.
[ "$(man -w $package)" = /usr/share/man/man1/$package.1.gz ] || fail "man finds $(man -w $package)"
[ "$(man -L ru -w $package)" = /usr/share/man/ru/man1/$package.1.gz ] ||
    fail "man finds no Russian page"
LC_ALL=C.UTF-8 man $package 2>&1 | grep -q "grade 11 physics quiz" || fail "the page reads wrong"

# The quiz's licence reaches the copyright file; the font is fonts-liberation2's, with its
# own, and no copy of it is in the program.
grep -qF "$(grep '^Permission is hereby granted' LICENSE)" /usr/share/doc/$package/copyright ||
    fail "the copyright file lacks the quiz's licence"
[[ $(dpkg-deb -f "$deb" Depends) == *fonts-liberation2* ]] || fail "no dependency on the font"
grep -q "Digitized data copyright" /usr/bin/$package && fail "the program has a copy of the font"

# The tests of the whole program, as Debian's CI runs them on the package just built: each
# in PID and network namespaces of its own, so that no Orca or X server of another run is
# seen, and with a /tmp of its own, where the X servers keep their locks and sockets (across
# PID namespaces one cannot tell another's lock from a stale one). The test dependencies
# are installed already (scripts/test-packages.txt), as there is no network there.
# Orca reads the installed program once here, in Russian (orca-ru): its other runs in
# debian/tests (English, GNOME, a late bridge, a late Orca, quick, held and calm keys) try
# the quiz's code, which is the same in the package, and they are a third of this pass on
# two cores. The README's test command runs them all, on both releases.
skipped=""
while read -r test; do
    skipped+=" --skip-test=$test"
done < <(grep -o 'test-name=orca-[a-z-]*' debian/tests/control | cut -d= -f2 | grep -vx orca-ru)
results=$scratch/autopkgtest
unshare --mount --pid --fork --mount-proc --net bash -c "mount -t tmpfs tmpfs /tmp &&
    ip link set lo up && autopkgtest$skipped --output-dir='$results' '$dsc' '$deb' -- null" \
    >"$scratch/autopkgtest.log" 2>&1 || {
    cat "$scratch/autopkgtest.log" >&2
    fail "the autopkgtests failed"
}
cat "$results/summary"

echo "package: $deb, $(stat -c %s "$deb") bytes," \
     "Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

#!/usr/bin/env bash
# Installs the Debian packages named as arguments where they are missing: with apt-get
# when run as root, otherwise by printing the exact command to run. An argument that is
# a file stands for the packages it lists, one a line.
set -euo pipefail

packages=()
for argument in "$@"; do
    if [ -f "$argument" ]; then
        mapfile -t -O "${#packages[@]}" packages <"$argument"
    else
        packages+=("$argument")
    fi
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    # Another install may hold the package lock for a while; wait for it rather than fail.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
else
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    echo "or, on a system without sudo, with root's password:" >&2
    echo "  su -c 'apt-get install ${missing[*]}'" >&2
    exit 1
fi

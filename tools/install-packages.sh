#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet (nothing when all are).
# As root it runs apt-get itself, otherwise through sudo; with neither it names what to install.
set -euo pipefail

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

by_hand() {
    echo "$1; as root, install them with:" >&2
    echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
}
echo "Installing missing packages: ${missing[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || by_hand "Not root and no sudo: cannot install ${missing[*]}"
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq || by_hand "apt-get update failed"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    by_hand "apt-get install failed"

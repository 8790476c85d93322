#!/usr/bin/env bash
# Makes sure the commands a stage runs are there. Each argument is COMMAND:PACKAGE, a command and
# the Debian package that brings it; the packages of missing commands are installed with
# install-packages.sh, and a command still missing after that ends the stage, named with its
# package, before the stage can fail for want of it in some other way.
#   bash tools/require.sh xwininfo:x11-utils file:file
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=()
for pair in "$@"; do
    [[ $pair == ?*:?* ]] || { echo "require.sh: \"$pair\" is not COMMAND:PACKAGE" >&2; exit 2; }
    command -v "${pair%%:*}" >/dev/null || packages+=("${pair#*:}")
done
[ ${#packages[@]} -eq 0 ] && exit 0
# A failed install has said why; the commands still missing are named below all the same.
bash "$here/install-packages.sh" "${packages[@]}" || true

status=0
for pair in "$@"; do
    if ! command -v "${pair%%:*}" >/dev/null; then
        echo "require.sh: ${pair%%:*} is missing (Debian package ${pair#*:})" >&2
        status=1
    fi
done
exit $status

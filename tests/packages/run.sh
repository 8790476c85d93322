#!/usr/bin/env bash
# The packages as a user gets them: the .deb unpacked into a scratch root, whose pelrx runs an
# unattended benchmark in an empty folder and finds its display report beside itself, and the
# Windows .zip, which must hold the two programs and the read-me.
#
#   bash tests/packages/run.sh NATIVE_BUILD WINDOWS_BUILD   (both packaged with cpack already)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
fail() { echo "packages: FAIL: $*" >&2; exit 1; }
bash "$top/tools/require.sh" unzip:unzip groff:groff

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

debs=("$native"/pelorix_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no .deb in $native"
dpkg-deb -f "$deb" Depends | grep -q "libc6" || fail "$deb has no dependencies from its shared libraries"
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/pelrx usr/bin/pelrx-chart usr/bin/vesa.exe usr/share/man/man1/pelrx.1 \
    usr/share/man/man1/pelrx-chart.1; do
    [ -f "$work/root/$file" ] || fail "$deb lacks $file"
done
bin=$work/root/usr/bin

mkdir "$work/run"
commands="AUTO, MAXSIZE 1, RUNSECS 1"
# shellcheck disable=SC2086  # the commands are words
(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$bin/pelrx" $commands >"$work/summary.txt" \
    2>"$work/stderr.txt") || { cat "$work/stderr.txt" >&2; fail "the unpacked pelrx failed"; }
"$native/pelorix-logcheck" "$work/run/ROROdod.txt" --rows 2 --vesa --os posix --commands "$commands" ||
    fail "the unpacked pelrx wrote a malformed entry"
[ -s "$work/run/whatvesa.txt" ] || fail "the unpacked pelrx did not find vesa.exe beside itself"
head -c "$(stat -c %s "$work/summary.txt")" "$work/run/ROROdod.txt" | cmp -s - "$work/summary.txt" ||
    fail "the summary on standard output is not the run's entry"
"$bin/pelrx" --help | head -1 | grep -qx "Usage: pelrx \[BATCH PARAMETERS\]" || fail "pelrx --help"
"$bin/pelrx-chart" --json "$work/run/ROROdod.txt" | grep -q '"batch_commands": "AUTO, MAXSIZE 1, RUNSECS 1"' ||
    fail "pelrx-chart --json"
warnings=$(groff -man -Tutf8 -ww -z "$work/root/usr/share/man/man1/"*.1 2>&1) ||
    fail "groff failed on the manual pages: $warnings"
[ -z "$warnings" ] || fail "the manual pages: $warnings"
echo "packages: $(basename "$deb") unpacked and run"

zips=("$windows"/pelorix-*.zip)
zip=${zips[0]}
[ -f "$zip" ] || fail "no .zip in $windows"
listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$listed" = "Pelrx.exe README.txt vesa.exe " ] || fail "$zip holds: $listed"
unzip -p "$zip" '*/README.txt' >"$work/README.txt"
grep -q "^Usage: pelrx" "$work/README.txt" || fail "the read-me lacks the usage text"
[ "$(grep -c $'\r$' "$work/README.txt")" = "$(wc -l <"$work/README.txt")" ] || fail "the read-me's lines do not end in CR LF"
echo "packages: $(basename "$zip") holds Pelrx.exe, vesa.exe and README.txt"

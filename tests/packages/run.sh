#!/usr/bin/env bash
# The packages as a user gets them: the .deb judged by lintian and unpacked into a scratch root,
# whose pelrx runs an unattended benchmark in an empty folder with its display report, and the
# Windows .zip, which must hold the two programs, the read-me and the licence.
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
# Every tag lintian gives is shown; an error or a warning fails the stage.
status=0
tags=$(lintian -I --pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
echo "packages: lintian -I --pedantic $(basename "$deb"):"
grep -v "running with root privileges" <<<"${tags:-no tags}" | sed 's/^/    /' || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings in $deb"
# Its hardening tags are only informational; here they fail too.
! grep -q "hardening-" <<<"$tags" || fail "the programs in $deb lack hardening"
dpkg-deb -f "$deb" Depends | grep -q "libc6" || fail "$deb has no dependencies from its shared libraries"
dpkg-deb -f "$deb" Recommends | grep -q "librsvg2-bin" || fail "$deb does not recommend the PNG converter"
dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/pelorix
for file in usr/bin/pelrx usr/bin/pelrx-chart usr/libexec/pelorix/vesa.exe usr/share/man/man1/pelrx.1.gz \
    usr/share/man/man1/pelrx-chart.1.gz usr/share/doc/pelorix/copyright usr/share/doc/pelorix/changelog.gz; do
    [ -f "$work/root/$file" ] || fail "$deb lacks $file"
done
# The copyright file holds LICENSE: its notice and, as the licence's paragraph, its text.
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$top/LICENSE")" "$doc/copyright" ||
    fail "the copyright file does not name the holders of LICENSE"
sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/licence.txt"
sed -n '/^Permission/,$p' "$top/LICENSE" | cmp -s - "$work/licence.txt" || fail "the copyright file does not hold LICENSE"
bin=$work/root/usr/bin
helpers=$work/root/usr/libexec/pelorix

mkdir "$work/run"
commands="AUTO, MAXSIZE 1, RUNSECS 1"
# Unpacked, not installed: the helper is found on PATH, where the installed one is in its folder.
# shellcheck disable=SC2086  # the commands are words
(cd "$work/run" && PATH=$helpers:$PATH env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$bin/pelrx" $commands \
    >"$work/summary.txt" 2>"$work/stderr.txt") || { cat "$work/stderr.txt" >&2; fail "the unpacked pelrx failed"; }
"$native/pelorix-logcheck" "$work/run/ROROdod.txt" --rows 2 --vesa --os posix --commands "$commands" ||
    fail "the unpacked pelrx wrote a malformed entry"
[ -s "$work/run/whatvesa.txt" ] || fail "the unpacked vesa.exe wrote no display report"
head -c "$(stat -c %s "$work/summary.txt")" "$work/run/ROROdod.txt" | cmp -s - "$work/summary.txt" ||
    fail "the summary on standard output is not the run's entry"
"$bin/pelrx" --help | head -1 | grep -qx "Usage: pelrx \[BATCH PARAMETERS\]" || fail "pelrx --help"
"$bin/pelrx-chart" --json "$work/run/ROROdod.txt" | grep -q '"batch_commands": "AUTO, MAXSIZE 1, RUNSECS 1"' ||
    fail "pelrx-chart --json"
warnings=$(zcat "$work/root/usr/share/man/man1/"*.1.gz | groff -man -Tutf8 -ww -z 2>&1) ||
    fail "groff failed on the manual pages: $warnings"
[ -z "$warnings" ] || fail "the manual pages: $warnings"
echo "packages: $(basename "$deb") unpacked and run"

zips=("$windows"/pelorix-*.zip)
zip=${zips[0]}
[ -f "$zip" ] || fail "no .zip in $windows"
listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt Pelrx.exe README.txt vesa.exe " ] || fail "$zip holds: $listed"
unzip -p "$zip" '*/README.txt' >"$work/README.txt"
grep -q "^Usage: pelrx" "$work/README.txt" || fail "the read-me lacks the usage text"
grep -q "^Reading the results:" "$work/README.txt" || fail "the read-me lacks the reading of the results"
unzip -p "$zip" '*/LICENSE.txt' | tr -d '\r' | cmp -s - "$top/LICENSE" || fail "the zip's LICENSE.txt is not LICENSE"
[ "$(grep -c $'\r$' "$work/README.txt")" = "$(wc -l <"$work/README.txt")" ] || fail "the read-me's lines do not end in CR LF"
echo "packages: $(basename "$zip") holds Pelrx.exe, vesa.exe, README.txt and LICENSE.txt"

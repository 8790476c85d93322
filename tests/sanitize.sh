#!/bin/sh
# Builds the program and its tests with AddressSanitizer and UBSan in a build folder of their
# own, runs the whole CTest suite and one small unattended run, and fails on any sanitizer
# report, also one from a program a test started.
#   tests/sanitize.sh [BUILD_DIR]      (default build-sanitize/ in the repo)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${1:-$repo/build-sanitize}
jobs=${PELORIX_JOBS:-2}

cmake -S "$repo" -B "$build" -G Ninja -DPELORIX_SANITIZE=ON -DPELORIX_WERROR=ON >/dev/null
ninja -C "$build"

# The fault tests' children that drop to user nobody report here too and read the suppressions
# from here: in the temporary folder, where their sandboxes are, since nobody may not reach a
# checkout under /root (mode 0700). A sanitizer that cannot read its suppressions aborts.
kept="$build/sanitizer-reports"
rm -rf "$kept"
work=$(mktemp -d "${TMPDIR:-/tmp}/pelorix-sanitize.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
reports="$work/reports"
mkdir "$reports"
chmod 1777 "$reports"
cp "$here/lsan-suppressions.txt" "$work/"
chmod 644 "$work/lsan-suppressions.txt"
# Every process writes its reports to a file of its own there; none may appear. The paths are
# quoted, as the sanitizers split their options at blanks too.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:log_path='$reports/asan'"
export LSAN_OPTIONS="suppressions='$work/lsan-suppressions.txt':print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path='$reports/ubsan'"

status=0
# The x11 and wine stages run once, in the test command's own stages.
ctest --test-dir "$build" -j "$jobs" --timeout 300 --output-on-failure -LE "x11|wine" || status=1

run=$(mktemp -d)
commands="AUTO, MAXSIZE 4, NOVESA, RUNSECS 1"
# shellcheck disable=SC2086
if ! (cd "$run" && env -u DISPLAY -u WAYLAND_DISPLAY "$build/pelrx" $commands 2>"$run/terminal.txt"); then
    echo "sanitize.sh: the unattended run failed:"
    tail -20 "$run/terminal.txt"
    status=1
elif ! "$build/pelorix-logcheck" "$run/ROROdod.txt" --rows 4 --commands "$commands" --no-vesa; then
    status=1
fi
rm -rf "$run"

if [ -n "$(ls -A "$reports")" ]; then
    cp -R "$reports" "$kept"
    echo "sanitize.sh: sanitizer reports (kept in $kept):"
    for report in "$reports"/*; do
        echo "== $report"
        cat "$report"
    done
    status=1
fi
[ $status -eq 0 ] && echo "sanitize.sh: clean"
exit $status

#!/usr/bin/env bash
# The Windows program under Wine on a virtual X display, and the native program, judged by one log
# checker: an unattended run of each, then a Wine run started and ended from the control panel.
#
#   bash tests/wine/run.sh NATIVE_BUILD WINDOWS_BUILD
#
# NATIVE_BUILD holds pelrx and pelorix-logcheck, WINDOWS_BUILD Pelrx.exe. Work folders, the Wine
# prefix and the screenshots stay in WINDOWS_BUILD/wine-stage.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
stage=$windows/wine-stage
logcheck=$native/pelorix-logcheck

# Wine's programs live in /usr/lib/wine, off the search path: its package is named alone.
bash "$top/tools/install-packages.sh" wine64
bash "$top/tools/require.sh" xvfb-run:xvfb xauth:xauth xdotool:xdotool import:imagemagick convert:imagemagick \
    x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 python3:python3
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) ||
    { echo "wine stage: no wine64 (package wine64)" >&2; exit 1; }
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver) ||
    { echo "wine stage: no wineserver (package libwine)" >&2; exit 1; }

export WINEPREFIX=$stage/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display=(xvfb-run -a -s "-screen 0 1024x768x24")
# Command lines as words; the program sees them joined by blanks, as the log's commands line does.
# shellcheck disable=SC2054  # the commas belong to the command line
unattended=(AUTO, MAXSIZE 1, NOVESA, RUNSECS 1)
# shellcheck disable=SC2054
interactive=(MAXSIZE 1, NOVESA, RUNSECS 1)
# shellcheck disable=SC2054
withReport=(AUTO, MAXSIZE 1, RUNSECS 1)

fail() {
    echo "wine stage: $*" >&2
    exit 1
}

# A wineserver outlives its programs for a few seconds; the next session must not join one whose
# display is gone.
stop_wine() {
    timeout 20 "$wineserver" -k 2>/dev/null || true
    timeout 20 "$wineserver" -w 2>/dev/null || true
}
trap stop_wine EXIT

# An empty folder to start a program in.
fresh_dir() {
    rm -rf "${stage:?}/$1"
    mkdir -p "$stage/$1"
    echo "$stage/$1"
}

# The entry must pass the checker, and the run must leave no file behind but the log and those
# named in KEEP (blank-separated).
check_run() {
    local dir=$1 name=$2 keep=$3
    shift 3
    [ -f "$dir/ROROdod.txt" ] || fail "$name: no ROROdod.txt in $dir"
    "$logcheck" "$dir/ROROdod.txt" --rows 2 "$@" || { cat "$dir/ROROdod.txt" >&2; fail "$name: log entry rejected"; }
    local path left=""
    for path in "$dir"/* "$dir"/.[!.]*; do
        [ -e "$path" ] || continue
        case " ROROdod.txt $keep " in
        *" ${path##*/} "*) ;;
        *) left+=" ${path##*/}" ;;
        esac
    done
    [ -z "$left" ] || fail "$name: files left behind:$left"
    echo "wine stage: $name passed"
}

make_prefix() {
    [ -f "$WINEPREFIX/system.reg" ] && return
    mkdir -p "$WINEPREFIX"
    # Wine's account of each step is kept, and shown when the step fails.
    timeout 120 "$wine" wineboot -i >"$stage/wineboot.log" 2>&1 ||
        { cat "$stage/wineboot.log" >&2; fail "creating the Wine prefix timed out or failed"; }
    # Unmanaged windows: with no window manager on the virtual display, Wine otherwise waits about
    # two seconds for one at every window shown or hidden (each progress panel).
    timeout 60 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$stage/wine-reg.log" 2>&1 ||
        { cat "$stage/wine-reg.log" >&2; fail "setting the Wine X11 driver option failed"; }
    stop_wine
}

# The six dialog procedures are exported by name, as the resources and the program's texts name them.
exported=$(x86_64-w64-mingw32-objdump -p "$windows/Pelrx.exe" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
for name in AboutDlgProc ProgressProc ProgressProc2 TestPanel ResultData ResultSelect; do
    grep -qE "\] $name\$" <<<"$exported" || fail "Pelrx.exe does not export $name"
done
echo "wine stage: the six dialog procedures are exported"

# The probe that reports a window's client area and dialog units from inside Wine.
probe=$stage/panelprobe.exe
mkdir -p "$stage"
x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -static -o "$probe" "$here/panelprobe.cpp" -luser32

make_prefix

# The layer's Win32-level suites and the program's window suites, built against the real API,
# against Wine: every case passes here too, or is skipped with the documented behaviour it keeps
# and what Wine does instead (layer-skips.txt).
if [ -x "$windows/layer_tests.exe" ]; then
    rm -f "$stage/layer-tests.json"
    filter=$(grep -v '^#' "$here/layer-skips.txt" | cut -d' ' -f1 | paste -sd: -)
    status=0
    started=$SECONDS
    (cd "$stage" && timeout 600 "${display[@]}" "$wine" "$windows/layer_tests.exe" --gtest_list_tests \
        >"$stage/layer-tests-listed.txt" 2>&1 &&
        timeout 600 "${display[@]}" "$wine" "$windows/layer_tests.exe" "--gtest_filter=-$filter" \
            "--gtest_output=json:layer-tests.json" >"$stage/layer-tests.txt" 2>&1) || status=$?
    stop_wine
    echo "wine stage: layer tests took $((SECONDS - started)) s"
    [ -f "$stage/layer-tests.json" ] || fail "layer tests: no report (exit status $status, see $stage/layer-tests.txt)"
    python3 "$here/layertests.py" "$stage/layer-tests.json" "$here/layer-skips.txt" "$stage/layer-tests-listed.txt" ||
        fail "layer tests: cases failed under Wine (see $stage/layer-tests.txt)"
else
    fail "no $windows/layer_tests.exe (the Windows build makes it where googletest's source is installed)"
fi

# The native program, headless, through the same checker.
dir=$(fresh_dir native-auto)
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$native/pelrx" "${unattended[@]}" \
    >"$stage/native-auto.stdout" 2>"$stage/native-auto.stderr") ||
    fail "native unattended run failed or timed out (see $stage/native-auto.stderr)"
check_run "$dir" "native unattended run" "" --no-vesa --os posix --commands "${unattended[*]}"
# The run's summary on standard output is its entry, here the whole log.
cmp -s "$stage/native-auto.stdout" "$dir/ROROdod.txt" || fail "native unattended run: the summary is not the entry"

make_prefix

dir=$(fresh_dir wine-auto)
(cd "$dir" && timeout 120 "${display[@]}" "$wine" "$windows/Pelrx.exe" "${unattended[@]}" \
    >"$stage/wine-auto.stdout" 2>"$stage/wine-auto.stderr") ||
    fail "Wine unattended run failed or timed out (see $stage/wine-auto.stderr)"
stop_wine
check_run "$dir" "Wine unattended run" "" --no-vesa --os windows --commands "${unattended[*]}"
cmp -s "$stage/wine-auto.stdout" "$dir/ROROdod.txt" || fail "Wine unattended run: the summary is not the entry"

# --help with a redirected standard output writes there: no window, no message box, no file.
dir=$(fresh_dir wine-help)
(cd "$dir" && timeout 60 "${display[@]}" "$wine" "$windows/Pelrx.exe" --help >"$stage/wine-help.stdout" \
    2>"$stage/wine-help.stderr") || fail "Wine --help failed or timed out (see $stage/wine-help.stderr)"
stop_wine
head -1 "$stage/wine-help.stdout" | grep -q "^Usage: pelrx" || fail "Wine --help printed no usage text"
[ -z "$(ls -A "$dir")" ] || fail "Wine --help left files: $(ls -A "$dir")"
echo "wine stage: --help passed"

# A log write lost at the file-size limit (1 MB: the images fit, the log's end-of-run block does
# not): said on standard error, exit status 1, no image file left. With the limit's signal
# ignored, the write past it fails instead of ending the program.
dir=$(fresh_dir wine-lost-write)
head -c $((1024 * 1024 - 700)) /dev/zero | tr '\0' '\n' >"$dir/ROROdod.txt"
status=0
"$wineserver" -p  # started outside the limit: it writes the prefix's registry, over 1 MB
(cd "$dir" && trap '' XFSZ && ulimit -f 1024 &&
    timeout 120 "${display[@]}" "$wine" "$windows/Pelrx.exe" "${unattended[@]}" 2>"$stage/wine-lost-write.stderr") ||
    status=$?
stop_wine
[ "$status" -eq 1 ] || fail "Wine run with a lost log write: exit status $status, not 1"
grep -q "^Cannot write results file ROROdod.txt Error " "$stage/wine-lost-write.stderr" ||
    fail "Wine run with a lost log write: not said on standard error (see $stage/wine-lost-write.stderr)"
[ "$(ls "$dir")" = ROROdod.txt ] || fail "Wine run with a lost log write: files left behind: $(ls "$dir")"
echo "wine stage: Wine run with a lost log write passed"

# With the display report: Windows finds vesa.exe in the current folder or on the search path
# only, so it goes where the run starts; the command interpreter's start of it must work too.
dir=$(fresh_dir wine-vesa)
cp "$windows/vesa.exe" "$dir/"
(cd "$dir" && timeout 120 "${display[@]}" "$wine" "$windows/Pelrx.exe" "${withReport[@]}" >"$stage/wine-vesa.stdout" \
    2>"$stage/wine-vesa.stderr") ||
    fail "Wine run with the display report failed or timed out (see $stage/wine-vesa.stderr)"
stop_wine
[ -s "$dir/whatvesa.txt" ] || fail "Wine run with the display report: vesa.exe left no whatvesa.txt"
check_run "$dir" "Wine run with the display report" "vesa.exe whatvesa.txt" --vesa --os windows --commands "${withReport[*]}"

# Unattended runs never wait for a person. Without vesa.exe the report cannot be made, and with a
# folder in the log's place the run cannot start: each is told on standard error, and the program
# ends by itself (its exit status is not judged here, only that it was not stopped by the timeout)
# with no image file left.
ends_by_itself() {
    local dir=$1 name=$2
    shift 2
    local status=0
    (cd "$dir" && timeout 120 "${display[@]}" "$wine" "$windows/Pelrx.exe" "$@" 2>"$stage/$name.stderr") || status=$?
    stop_wine
    [ "$status" -ne 124 ] || fail "$name: waited until the timeout (see $stage/$name.stderr)"
}
told() {
    grep -qF "$2" "$stage/$1.stderr" || fail "$1: \"$2\" not told on standard error (see $stage/$1.stderr)"
}

dir=$(fresh_dir wine-no-vesa)
ends_by_itself "$dir" wine-no-vesa "${withReport[@]}"
told wine-no-vesa "Error: Cannot open file whatvesa.txt -> OK"
check_run "$dir" "Wine unattended run without vesa.exe" "" --vesa --os windows --commands "${withReport[*]}"

dir=$(fresh_dir wine-log-folder)
mkdir "$dir/ROROdod.txt"
ends_by_itself "$dir" wine-log-folder "${withReport[@]}"
told wine-log-folder "Error: Cannot open results file - Exit ? -> Yes"
left=$(find "$dir" -mindepth 1 ! -path "$dir/ROROdod.txt" -printf '%P ')
[ -z "$left" ] || fail "wine-log-folder: files left behind: $left"
echo "wine stage: unattended runs that cannot report or cannot log end by themselves"

dir=$(fresh_dir wine-panel)
(cd "$dir" && timeout 180 "${display[@]}" bash "$here/panel.sh" "$wine" "$windows/Pelrx.exe" "$probe" \
    "$windows/wine-control-panel.png" "$windows/wine-progress-panel.png" "$windows/wine-control-panel-after-run.png" \
    "$windows/wine-results-panel.png" "${interactive[@]}") ||
    fail "Wine control panel run failed"
stop_wine
check_run "$dir" "Wine control panel run" "" --no-vesa --os windows --commands "${interactive[*]}"

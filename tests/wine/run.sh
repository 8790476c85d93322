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

bash "$top/tools/install-packages.sh" wine64 xvfb xdotool imagemagick g++-mingw-w64-x86-64
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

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
    timeout 120 "$wine" wineboot -i >/dev/null 2>&1 || fail "creating the Wine prefix timed out or failed"
    # Unmanaged windows: with no window manager on the virtual display, Wine otherwise waits about
    # two seconds for one at every window shown or hidden (each progress panel).
    timeout 60 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
        fail "setting the Wine X11 driver option failed"
    stop_wine
}

# The probe that reports a window's client area and dialog units from inside Wine.
probe=$stage/panelprobe.exe
mkdir -p "$stage"
x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -static -o "$probe" "$here/panelprobe.cpp" -luser32

# The native program, headless, through the same checker.
dir=$(fresh_dir native-auto)
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$native/pelrx" "${unattended[@]}" 2>"$stage/native-auto.stderr") ||
    fail "native unattended run failed or timed out (see $stage/native-auto.stderr)"
check_run "$dir" "native unattended run" "" --no-vesa --os posix --commands "${unattended[*]}"

make_prefix

dir=$(fresh_dir wine-auto)
(cd "$dir" && timeout 120 "${display[@]}" "$wine" "$windows/Pelrx.exe" "${unattended[@]}" 2>"$stage/wine-auto.stderr") ||
    fail "Wine unattended run failed or timed out (see $stage/wine-auto.stderr)"
stop_wine
check_run "$dir" "Wine unattended run" "" --no-vesa --os windows --commands "${unattended[*]}"

# With the display report: Windows finds vesa.exe in the current folder or on the search path
# only, so it goes where the run starts; the command interpreter's start of it must work too.
dir=$(fresh_dir wine-vesa)
cp "$windows/vesa.exe" "$dir/"
(cd "$dir" && timeout 120 "${display[@]}" "$wine" "$windows/Pelrx.exe" "${withReport[@]}" 2>"$stage/wine-vesa.stderr") ||
    fail "Wine run with the display report failed or timed out (see $stage/wine-vesa.stderr)"
stop_wine
[ -s "$dir/whatvesa.txt" ] || fail "Wine run with the display report: vesa.exe left no whatvesa.txt"
check_run "$dir" "Wine run with the display report" "vesa.exe whatvesa.txt" --vesa --os windows --commands "${withReport[*]}"

dir=$(fresh_dir wine-panel)
(cd "$dir" && timeout 180 "${display[@]}" bash "$here/panel.sh" "$wine" "$windows/Pelrx.exe" "$probe" \
    "$windows/wine-control-panel.png" "$windows/wine-progress-panel.png" "$windows/wine-control-panel-after-run.png" \
    "$windows/wine-results-panel.png" "${interactive[@]}") ||
    fail "Wine control panel run failed"
stop_wine
check_run "$dir" "Wine control panel run" "" --no-vesa --os windows --commands "${interactive[*]}"

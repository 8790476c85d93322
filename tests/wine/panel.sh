#!/usr/bin/env bash
# Works the control panel of Pelrx.exe under Wine as a user would, on the X display it is given:
# waits for the panel, photographs the screen, starts a run from the keyboard (a click on one of
# its texts, then Tab to RunTests and Space), waits for the logged run and the panel's return,
# and clicks Exit. Runs in the folder the program is to use.
#
#   panel.sh WINE PELRX_EXE PANELPROBE_EXE SCREENSHOT SCREENSHOT_AFTER_RUN [COMMAND LINE WORDS]
set -euo pipefail
wine=$1 program=$2 probe=$3 shot=$4 shotAfter=$5
shift 5

panelCaption="  Tamsberg's BMP Save/Load/Move/Edit Benchmark"
panelPattern="^  Tamsberg's BMP Save/Load/Move/Edit Benchmark\$"
mainTitle=" BMP Save/Load/Move/Edit Benchmark "
# The panel's template and its buttons, in dialog units: x, y, width, height (the buttons are
# read by click_button through their names).
panelDlu=(300 212)
# shellcheck disable=SC2034
warningText=(175 150 120 8)  # "maximum image size.": a click there moves no focus
# shellcheck disable=SC2034
exitButton=(255 180 40 14)

fail() {
    echo "panel check: $*" >&2
    exit 1
}

"$wine" "$program" "$@" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Polls COMMAND every half second for up to SECONDS seconds; fails with WHAT when it never succeeds.
await() {
    local seconds=$1 what=$2
    shift 2
    for ((tick = 0; tick < seconds * 2; ++tick)); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
        sleep 0.5
    done
    fail "no $what after $seconds s"
}

panel_shown() { xdotool search --onlyvisible --name "$panelPattern" >/dev/null 2>&1; }
run_logged() { grep -q "^ *End at " ROROdod.txt 2>/dev/null; }

# Clicks the middle of BUTTON (dialog units) of the panel. The horizontal scale is measured from
# the client width and must match the system font's dialog units; the vertical one comes from
# those units, since Wine cuts the client height short of the template's.
click_button() {
    local -n button=$1
    local geometry cx cy cw ch ux uy sx x y
    geometry=$(timeout 30 "$wine" "$probe" "$panelCaption" | tr -d '\r') || fail "panelprobe failed"
    read -r cx cy cw ch ux uy <<<"$geometry"
    sx=$(awk -v w="$cw" -v d="${panelDlu[0]}" 'BEGIN { printf "%.4f", w / d }')
    awk -v a="$sx" -v b="$ux" 'BEGIN { exit !(a > b * 0.98 && a < b * 1.02) }' ||
        fail "client width $cw gives $sx pixels per dialog unit, the system font $ux"
    x=$(awk -v o="$cx" -v u="$sx" -v p="${button[0]}" -v s="${button[2]}" 'BEGIN { printf "%d", o + (p + s / 2) * u }')
    y=$(awk -v o="$cy" -v u="$uy" -v p="${button[1]}" -v s="${button[3]}" 'BEGIN { printf "%d", o + (p + s / 2) * u }')
    ((x < cx + cw && y < cy + ch)) || fail "button $1 at $x,$y lies outside the panel's client area ${cw}x${ch}+$cx+$cy"
    echo "panel check: client area ${cw}x${ch}+$cx+$cy (template ${panelDlu[0]}x${panelDlu[1]}), $sx x $uy pixels per dialog unit, clicking $1 at $x,$y"
    xdotool mousemove "$x" "$y" click 1
}

await 60 "control panel" panel_shown
sleep 1  # let it paint before the photograph
import -window root "$shot"
main=$(xdotool search --name "^$mainTitle\$" | head -1)
[ -n "$main" ] || fail "no main window titled \"$mainTitle\""
[ "$(xdotool getwindowname "$main")" = "$mainTitle" ] || fail "main window title is \"$(xdotool getwindowname "$main")\""
echo "panel check: panel window $(xdotool search --name "$panelPattern" | head -1), main window $main"

# The focus starts on the first tab stop (the left box); four Tabs take it past the other boxes
# and the check box to RunTests, which Space presses.
click_button warningText
sleep 0.5
xdotool key --delay 150 Tab Tab Tab Tab space
await 90 "logged run" run_logged
await 30 "control panel after the run" panel_shown
sleep 1
import -window root "$shotAfter"
click_button exitButton

for ((tick = 0; tick < 60; ++tick)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit"
wait "$pid" || true
trap - EXIT
echo "panel check: the program ended after Exit"

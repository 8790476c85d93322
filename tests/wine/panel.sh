#!/usr/bin/env bash
# Works the control panel of Pelrx.exe under Wine as a user would, on the X display it is given:
# waits for the panel, checks that the main window's caption (the status line) is on the screen,
# photographs the screen, starts a run from the keyboard (a click on one of its texts, then Tab
# to RunTests and Space), photographs the text panel of the pause after the
# rotated image and checks that it shows its text, waits for the logged run and the panel's
# return, photographs the results panel that Last shows, closes it and clicks Exit. Runs in the
# folder the program is to use.
#
#   panel.sh WINE PELRX_EXE PANELPROBE_EXE SCREENSHOT SCREENSHOT_DURING_RUN SCREENSHOT_AFTER_RUN
#            SCREENSHOT_RESULTS [COMMAND LINE WORDS]
set -euo pipefail
wine=$1 program=$2 probe=$3 shot=$4 shotDuring=$5 shotAfter=$6 shotResults=$7
shift 7

panelCaption="  Tamsberg's BMP Save/Load/Move/Edit Benchmark"
panelPattern="^  Tamsberg's BMP Save/Load/Move/Edit Benchmark\$"
mainTitle=" BMP Save/Load/Move/Edit Benchmark "
# The panels' template widths and their buttons, in dialog units: x, y, width, height (the
# buttons are read by click_button through their names).
panelWidth=300
resultsWidth=310
# shellcheck disable=SC2034
warningText=(175 150 120 8)  # "maximum image size.": a click there moves no focus
# shellcheck disable=SC2034
exitButton=(255 180 40 14)
# shellcheck disable=SC2034
lastButton=(215 35 40 14)
# shellcheck disable=SC2034
resultsOk=(130 180 40 15)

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

# Clicks the middle of BUTTON (dialog units) of the dialog with CAPTION, whose template is
# WIDTH units wide. The horizontal scale is measured from the client width and must match the
# system font's dialog units; the vertical one comes from those units, since Wine cuts the client
# height short of the template's.
click_button() {
    local caption=$1 width=$2
    local -n button=$3
    local geometry cx cy cw ch ux uy sx x y
    geometry=$(timeout 30 "$wine" "$probe" "$caption" | tr -d '\r') || fail "panelprobe failed"
    read -r cx cy cw ch ux uy <<<"$geometry"
    sx=$(awk -v w="$cw" -v d="$width" 'BEGIN { printf "%.4f", w / d }')
    awk -v a="$sx" -v b="$ux" 'BEGIN { exit !(a > b * 0.98 && a < b * 1.02) }' ||
        fail "client width $cw gives $sx pixels per dialog unit, the system font $ux"
    x=$(awk -v o="$cx" -v u="$sx" -v p="${button[0]}" -v s="${button[2]}" 'BEGIN { printf "%d", o + (p + s / 2) * u }')
    y=$(awk -v o="$cy" -v u="$uy" -v p="${button[1]}" -v s="${button[3]}" 'BEGIN { printf "%d", o + (p + s / 2) * u }')
    ((x < cx + cw && y < cy + ch)) || fail "button $3 at $x,$y lies outside the client area ${cw}x${ch}+$cx+$cy"
    echo "panel check: \"$caption\" client area ${cw}x${ch}+$cx+$cy (template $width units wide), $sx x $uy pixels per dialog unit, clicking $3 at $x,$y"
    xdotool mousemove "$x" "$y" click 1
}

await 60 "control panel" panel_shown
sleep 1  # let it paint before the photograph
import -window root "$shot"
main=$(xdotool search --name "^$mainTitle\$" | head -1)
[ -n "$main" ] || fail "no main window titled \"$mainTitle\""
[ "$(xdotool getwindowname "$main")" = "$mainTitle" ] || fail "main window title is \"$(xdotool getwindowname "$main")\""
echo "panel check: panel window $(xdotool search --name "$panelPattern" | head -1), main window $main"
# The caption is the status line: maximised, the window may lay only its frame beyond the screen.
read -r top frame < <(timeout 30 "$wine" "$probe" "$mainTitle" | tr -d '\r' | sed -n 2p) || fail "panelprobe failed"
((top + frame >= 0)) || fail "the main window's caption lies above the screen (window top $top, frame $frame)"
echo "panel check: the main window's caption is on the screen (window top $top, frame $frame)"

# The text panel of the second's pause after the rotated image, photographed while it stands.
# Across the middle of its client area, where a bar panel has its bar, it shows only its face;
# below, its warnings, so more than one colour there (a panel never painted is all face). The
# panel counts only when it is still there after the photograph. X, Y, WIDTH and HEIGHT come
# from xdotool's window geometry.
# shellcheck disable=SC2153
colours_at() { # top height: colours of a band of the photographed panel, inset from its sides
    convert "$shotDuring" -crop "$((WIDTH - 30))x$2+$((X + 15))+$((Y + $1))" -format "%k" info:
}
pause_panel() {
    [[ "$(xdotool getwindowname "$main" 2>/dev/null)" == " Pelorix Rotate"* ]] || return 1
    pausePanel=$(xdotool search --onlyvisible --name "^Progress Panel\$" 2>/dev/null | head -1)
    [ -n "$pausePanel" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$pausePanel" 2>/dev/null)" || return 1
    import -window root "$shotDuring"
    xdotool search --onlyvisible --name "^Progress Panel\$" 2>/dev/null | grep -qx "$pausePanel" || return 1
    (($(colours_at $((HEIGHT / 2 + 15)) 4) == 1))
}
# The focus starts on the first tab stop (the left box); four Tabs take it past the other boxes
# and the check box to RunTests, which Space presses.
click_button "$panelCaption" "$panelWidth" warningText
sleep 0.5
xdotool key --delay 150 Tab Tab Tab Tab space
seen=""
for ((tick = 0; tick < 900; ++tick)); do
    pause_panel && { seen=1; break; }
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the pause after the rotated image"
    ! run_logged || fail "the run ended without the pause after the rotated image being seen"
    sleep 0.1
done
[ -n "$seen" ] || fail "no pause after the rotated image seen in 90 s"
colours=$(colours_at $((HEIGHT * 2 / 3)) $((HEIGHT / 3 - 8)))
((colours > 1)) || fail "the text panel was blank during its pause ($shotDuring)"
echo "panel check: text panel ${WIDTH}x${HEIGHT}+$X+$Y painted during its pause ($colours colours in its text area)"

await 90 "logged run" run_logged
await 30 "control panel after the run" panel_shown
sleep 1
import -window root "$shotAfter"

# Last: the results panel with its scrolling list of the run just made.
click_button "$panelCaption" "$panelWidth" lastButton
results_shown() { xdotool search --onlyvisible --name "^Results\$" >/dev/null 2>&1; }
await 30 "results panel" results_shown
sleep 1
import -window root "$shotResults"
click_button "Results" "$resultsWidth" resultsOk
await 30 "control panel after the results" panel_shown
click_button "$panelCaption" "$panelWidth" exitButton

for ((tick = 0; tick < 60; ++tick)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit"
wait "$pid" || true
trap - EXIT
echo "panel check: the program ended after Exit"

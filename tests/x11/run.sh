#!/usr/bin/env bash
# The native program on a real (virtual) X display: an unattended run's log names the virtual
# screen, the control panel appears and its buttons work, and the display tests of the layer
# pass. Usage: tests/x11/run.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)  # absolute: the checks run in folders of their own
if [[ -z "${PELORIX_X11_INNER:-}" ]]; then
    bash "$top/tools/require.sh" xvfb-run:xvfb xauth:xauth xdotool:xdotool import:imagemagick xwininfo:x11-utils
    exec env PELORIX_X11_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi
pelrx=$build/pelrx
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "x11: FAIL: $*" >&2; exit 1; }

# The layer's drawing on the display.
"$build/tests/platform_tests" --gtest_filter='X11*' --gtest_brief=1

# An unattended run: a correct entry whose screen line is the virtual screen's.
(cd "$work" && timeout 300 "$pelrx" AUTO MAXSIZE 1 RUNSECS 1 >/dev/null 2>"$work/auto.err") || fail "AUTO run failed"
"$build/pelorix-logcheck" "$work/ROROdod.txt" --commands "AUTO MAXSIZE 1 RUNSECS 1" || fail "log entry malformed"
grep -qx "  Screen setting 1280 x 1024 x 24 bits = .*" "$work/ROROdod.txt" || fail "screen line does not name 1280 x 1024 x 24"
echo "x11: unattended run ok"

# Unattended, no message box may wait on the display: with a folder in the log's place the run's
# question takes its default answer (Yes: end) and says so on standard error.
mkdir -p "$work/nolog/ROROdod.txt"
status=0
(cd "$work/nolog" && timeout 60 "$pelrx" AUTO MAXSIZE 1 RUNSECS 1 >/dev/null 2>"$work/nolog.err") || status=$?
[[ $status -ne 124 ]] || fail "an unattended run waited at a message box"
grep -qF "Error: Cannot open results file - Exit ? -> Yes" "$work/nolog.err" || fail "the unattended answer was not told"
[[ -z $(find "$work/nolog" -mindepth 1 ! -path "$work/nolog/ROROdod.txt") ]] || fail "the unattended run without a log left files"
echo "x11: unattended run without a log ok"

# Started without AUTO: the main window and the control panel appear.
start() {
    (cd "$work" && exec "$pelrx" MAXSIZE 1 RUNSECS 1 >>"$work/gui.out" 2>>"$work/gui.err") &
    pid=$!
    panel=$(timeout 20 xdotool search --sync --name "Tamsberg" | head -1) || fail "no control panel"
}
# A click on a control of the panel, at its centre given in dialog units (x, y, cx, cy). With
# no window manager the panel's X window holds its frame (1 pixel) and caption (19) as well.
click() {
    xdotool mousemove --window "$panel" $(( ($1 + $3 / 2) * 2 + 1 )) $(( ($2 + $4 / 2) * 2 + 20 )) click 1
}
ended() { for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done; return 1; }

start
timeout 10 xdotool search --sync --name "BMP Save/Load/Move/Edit Benchmark" >/dev/null || fail "no main window"
sleep 0.5
shot=$build/x11-control-panel.png
import -window root "$shot"
echo "x11: screenshot $shot"
# The panel is drawn, not left blank: its texts, lists and buttons give it many colours.
colours=$(import -window "$panel" -format "%k" info:)
[[ $colours -ge 4 ]] || fail "the control panel looks blank ($colours colours)"
click 255 180 40 14  # Exit
ended || fail "Exit did not end the program"
wait "$pid" || true
echo "x11: Exit ok"

# Last: the results of the run above are shown (the results panel appears).
start
click 215 35 40 14  # Last
timeout 10 xdotool search --sync --name "^Results$" >/dev/null || fail "Last did not show the results"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "x11: Last ok"

# The pixel of a screenshot at (x, y) as RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -format "%[hex:u]" info: | cut -c1-6; }
captionBlue=000080  # the caption's colour, also the highlight's

# The menus by keyboard: the main window clicked (outside the panel), F10 opens Options,
# "Display Results..." cascades to its right with its first item highlighted.
start
xdotool mousemove 900 600 click 1
sleep 0.3
# The pop-up menus have no title. A failing xwininfo ends the stage rather than count as no menus.
unnamed() {
    local windows
    windows=$(xwininfo -root -children) || fail "xwininfo -root -children failed"
    grep -c "has no name" <<<"$windows" || true
}
before=$(unnamed)
xdotool key F10 Down Down Right
sleep 0.5
shot=$build/x11-menu.png
import -window root "$shot"
echo "x11: screenshot $shot"
menus=$(unnamed); menus=$((menus - before))
[[ $menus -eq 2 ]] || fail "Options and its cascade are not both open ($menus pop-ups)"
# By the pointer, with the control panel shown below the menu bar: a click on Options opens it,
# and the pointer on "Display Results..." highlights it and opens its cascade.
xdotool key Escape Escape
sleep 0.3
xdotool mousemove 36 29 click 1  # "Options" on the menu bar, below the caption
sleep 0.5
menus=$(unnamed); menus=$((menus - before))
[[ $menus -eq 1 ]] || fail "a click on Options in the menu bar opened $menus pop-ups, not 1"
xdotool mousemove 60 72 sleep 0.2 mousemove 62 74  # "Display Results..." (18 pixels a row)
sleep 0.6
shot=$build/x11-menu-pointer.png
import -window root "$shot"
echo "x11: screenshot $shot"
menus=$(unnamed); menus=$((menus - before))
[[ $menus -eq 2 ]] || fail "the pointer on Display Results... did not open its cascade ($menus pop-ups)"
[[ $(pixel "$shot" 20 74) == "$captionBlue" ]] || fail "Display Results... is not highlighted under the pointer"
# Escape closes the cascade, then Options. Each help dialog by keys, from the main window
# clicked again (the panel, made anew after each dialog, takes the focus): Right to Help, Down
# to the item (the separators are passed over), Enter opens it and Enter closes it.
xdotool key Escape Escape
downs=1
for caption in "About The Program" "Version Information" "Test Description" "Batch Run Time Parameters"; do
    xdotool mousemove 900 600 click 1
    sleep 0.3
    xdotool key F10 Right $(printf 'Down %.0s' $(seq $downs)) Return
    downs=$((downs + 1))
    timeout 10 xdotool search --sync --name "$caption" >/dev/null || fail "the keys did not open \"$caption\""
    sleep 0.3
    if [[ $caption == About* ]]; then
        shot=$build/x11-about.png
        import -window root "$shot"
        echo "x11: screenshot $shot"
    fi
    xdotool key Return
    for _ in $(seq 50); do xdotool search --name "$caption" >/dev/null || break; sleep 0.1; done
    xdotool search --name "$caption" >/dev/null && fail "Enter did not close \"$caption\""
done
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "x11: menus and Enter ok"

# Tab and Space start a run from the control panel (Tab from the left box past the other
# boxes and the check box to RunTests); during it the status line is the caption at the top
# of the screen, and the run writes a second entry.
before=$(grep -c "End at" "$work/ROROdod.txt")
start
xdotool mousemove --window "$panel" 300 300
xdotool key Tab Tab Tab Tab space
sleep 1.5
shot=$build/x11-run.png
import -window root "$shot"
echo "x11: screenshot $shot"
[[ $(pixel "$shot" 1000 10) == "$captionBlue" ]] || fail "no caption (the status line) at the top of the screen"
for _ in $(seq 600); do
    [[ $(grep -c "End at" "$work/ROROdod.txt") -gt $before ]] && break
    sleep 0.5
done
[[ $(grep -c "End at" "$work/ROROdod.txt") -gt $before ]] || fail "Tab and Space ran no tests"
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
echo "x11: Tab, Space and the status line ok"

# RunTests: a run starts and writes a third entry. An Escape pressed on the panel before it
# is no stop of the run.
before=$(grep -c "End at" "$work/ROROdod.txt")
start
xdotool mousemove --window "$panel" 20 20 key Escape
# The Escape is the panel's IDCANCEL, and the panel is made anew after it: find the new one.
for _ in $(seq 50); do xdotool search --name "Tamsberg" | grep -qx "$panel" || break; sleep 0.1; done
panel=$(timeout 10 xdotool search --sync --name "Tamsberg" | tail -1) || fail "no control panel after Escape"
click 215 180 40 14  # RunTests
for _ in $(seq 600); do
    [[ $(grep -c "End at" "$work/ROROdod.txt") -gt $before ]] && break
    sleep 0.5
done
[[ $(grep -c "End at" "$work/ROROdod.txt") -gt $before ]] || fail "RunTests wrote no entry"
grep -q "ERROR MESSAGE" "$work/ROROdod.txt" && fail "the Escape pressed before RunTests stopped the run"
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
echo "x11: RunTests ok"

# The results viewer after two full runs: End brings its last line into view, selected.
start
click 215 35 40 14  # Last
viewer=$(timeout 10 xdotool search --sync --name "^Results$" | head -1) || fail "Last did not show the results"
sleep 0.3
xdotool mousemove --window "$viewer" 300 100 click 1
xdotool key End
sleep 0.5
shot=$build/x11-results.png
import -window root "$shot"
echo "x11: screenshot $shot"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "x11: results viewer ok"

# Select: the open-file dialog. The log moves into a folder of its own, so only a dialog that
# follows the folder clicked opens it and shows the "Results" selection window.
mkdir "$work/logs"
mv "$work/ROROdod.txt" "$work/logs/ROROdod.txt"
# The dialog's list rows and Open button, in pixels of its X window: frame 1 and caption 19,
# then the list at (8, 26) of the client area with a 1-pixel border and 13-pixel rows.
row() { echo $(( 20 + 26 + 1 + $1 * 13 + 6 )); }
openfile() {
    # The panel is made anew after each dialog: find the one showing now.
    panel=$(timeout 10 xdotool search --sync --name "Tamsberg" | tail -1) || fail "no control panel"
    click 255 35 40 14  # Select
    dialog=$(timeout 10 xdotool search --sync --name "^Open$" | head -1) || fail "Select showed no open-file dialog"
    sleep 0.3
}
dialog_gone() { for _ in $(seq 50); do xdotool search --name "^Open$" >/dev/null || return 0; sleep 0.1; done; return 1; }

start
openfile
xdotool mousemove --window "$dialog" 100 100 key Escape
dialog_gone || fail "Escape did not close the open-file dialog"
kill -0 "$pid" 2>/dev/null || fail "the program ended after a cancelled open-file dialog"
xdotool search --name "^Results$" >/dev/null && fail "a cancelled open-file dialog showed results"
echo "x11: open-file Escape ok"

# Clicks: a double click enters the folder, a click picks its log, then Open.
openfile
xdotool mousemove --window "$dialog" 60 "$(row 1)" click --repeat 2 --delay 80 1
sleep 0.6
xdotool mousemove --window "$dialog" 60 "$(row 1)" click 1
sleep 0.3
xdotool mousemove --window "$dialog" 301 338 click 1
timeout 10 xdotool search --sync --name "^Results$" >/dev/null || fail "the log picked by clicks was not shown"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "x11: open-file clicks ok"

# Keys: the name field edited to the folder's name, Enter enters it, a double click opens the log.
start
openfile
xdotool mousemove --window "$dialog" 100 100
for _ in $(seq 11); do xdotool key BackSpace; done
xdotool type --delay 20 "logs"
xdotool key Return
sleep 0.6
xdotool mousemove --window "$dialog" 60 "$(row 1)" click --repeat 2 --delay 80 1
timeout 10 xdotool search --sync --name "^Results$" >/dev/null || fail "the log picked by keys and a double click was not shown"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "x11: open-file keys ok"

# A full run's results (the entries above with the eleven sizes of MAXSIZE 512) are longer than
# the viewer's list: its scroll bar brings every line into view. Its down arrow clicked until
# the end, then End (which selects the last line) must scroll no further: the rows between the
# top and the bottom one stay as they were. The same after Home and the thumb dragged down.
mkdir "$work/full"
awk '/^ #+$/ { done = 0 }
     /^ +[0-9]+\.[0-9] +[0-9]+\.[0-9][0-9] / {
         if (!done) for (mb = 0.5; mb <= 512; mb *= 2)
             printf " %7.1f %7.2f %7.2f %7.2f %7.1f %7.1f %7.2f %6d\n", mb, mb / 100, mb / 500, mb / 300, 0.1, 20000, mb / 100, 3
         done = 1; next }
     { print }' "$work/logs/ROROdod.txt" >"$work/full/ROROdod.txt"
(cd "$work/full" && exec "$pelrx" MAXSIZE 1 RUNSECS 1 >>"$work/gui.out" 2>>"$work/gui.err") &
pid=$!
panel=$(timeout 20 xdotool search --sync --name "Tamsberg" | head -1) || fail "no control panel"
click 215 35 40 14  # Last
viewer=$(timeout 10 xdotool search --sync --name "^Results$" | head -1) || fail "Last did not show the full run's results"
sleep 0.3
# List 801 in its X window: frame 1 and caption 19, then the list at (10, 20) of the client
# area, 600 wide with a 1-pixel border around 24 whole rows of 13 pixels; its bar is the last
# 16 pixels inside the border.
barX=$((1 + 10 + 600 - 1 - 8))
listTop=$((20 + 20 + 1))
middleRows() { import -window "$viewer" -crop "560x$((13 * 9))+12+$((listTop + 13))" "$1"; }
unmoved_by_end() {
    middleRows "$work/before.png"
    xdotool key End
    sleep 0.3
    middleRows "$work/after.png"
    [[ $(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1) == 0 ]]
}
face() { [[ $(import -window "$viewer" -crop "1x1+$barX+$1" -format "%[hex:u]" info: | cut -c1-6) == C0C0C0 ]]; }
face $((listTop + 30)) || fail "the full run's results show no scroll bar (no thumb below the up arrow)"
xdotool mousemove --window "$viewer" 100 $((listTop + 6)) click 1  # the first row: the focus
for _ in $(seq 30); do xdotool mousemove --window "$viewer" "$barX" $((listTop + 24 * 13 - 8)) click 1; done
sleep 0.3
shot=$build/x11-results-full.png
import -window root "$shot"
echo "x11: screenshot $shot"
unmoved_by_end || fail "the scroll bar's down arrow did not bring the last line into view"
xdotool key Home
sleep 0.3
xdotool mousemove --window "$viewer" "$barX" $((listTop + 16 + 10)) mousedown 1 sleep 0.2 \
    mousemove --window "$viewer" "$barX" $((listTop + 200)) sleep 0.2 \
    mousemove --window "$viewer" "$barX" $((listTop + 400)) sleep 0.2 mouseup 1
sleep 0.3
unmoved_by_end || fail "the thumb dragged down did not bring the last line into view"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "x11: full run's results scroll by the bar ok"

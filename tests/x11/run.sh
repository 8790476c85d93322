#!/usr/bin/env bash
# The native program on a real (virtual) X display: an unattended run's log names the virtual
# screen, the display tests of the layer pass, and the program's windows are walked as a user
# walks them twice: on the bare display, where the layer draws the captions, and under a window
# manager (openbox), which draws them, places the windows and lets them be dragged.
# Usage: tests/x11/run.sh [BUILD_DIR]  (installs what it needs: Xvfb, xdotool, ImageMagick, x11-utils, openbox)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)  # absolute: the checks run in folders of their own
if [[ -z "${PELORIX_X11_INNER:-}" ]]; then
    bash "$top/tools/require.sh" xvfb-run:xvfb xauth:xauth xdotool:xdotool import:imagemagick xwininfo:x11-utils \
        openbox:openbox
    exec env PELORIX_X11_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi
pelrx=$build/pelrx
work=$(mktemp -d)
wm="" pid=""
# A failed check leaves no program of its own behind, nor the window manager.
cleanup() {
    if [[ -n $pid ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [[ -n $wm ]]; then kill "$wm" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "x11: FAIL${pass:+ ($pass)}: $*" >&2
    import -window root "$build/x11-failure.png" 2>/dev/null && echo "x11: the screen then: $build/x11-failure.png" >&2
    exit 1
}
pass=""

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

managed=0  # 1 under the window manager: the X windows hold the client areas alone
shot() { # name: the screen as build/x11-NAME.png on the bare display, x11-wm-NAME.png under the manager
    local tag=""
    if [[ $pass == wm ]]; then tag=wm-; fi
    shotFile=$build/x11-$tag$1.png
    import -window root "$shotFile"
    echo "x11: screenshot $shotFile"
}

# Where the client area of a dialog's X window lies and how many pixels a dialog unit is, from
# the window's size and its template's (width x height units). Without a window manager the X
# window holds the layer's frame (3 pixels) and caption (19) too.
dialog_units() { # window templateWidth templateHeight -> ox oy bx by (base units)
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local cw=$WIDTH ch=$HEIGHT
    if ((managed)); then ox=0 oy=0; else ox=3 oy=22 cw=$((cw - 6)) ch=$((ch - 25)); fi
    bx=$(((cw * 4 + $2 / 2) / $2)) by=$(((ch * 8 + $3 / 2) / $3))
}
px() { echo $((ox + ($1 * bx + 2) / 4)); }
py() { echo $((oy + ($1 * by + 4) / 8)); }
# A click on a control of the panel, at its centre given in dialog units (x, y, cx, cy).
click() {
    dialog_units "$panel" 300 212
    xdotool mousemove --window "$panel" "$(px $(($1 + $3 / 2)))" "$(py $(($2 + $4 / 2)))" click 1
}
# Where an X window lies on the screen.
origin_of() { # window -> wx wy
    wx=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print $NF }')
    wy=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ { print $NF }')
}
# Part of what the screen shows of a window (import's own -window reads black from ours), as
# a file or, with an info: format, as what the format tells.
grab() { # window widthxheight+x+y (in the window) file|-format ...
    local window=$1 size=${2%%+*} at=${2#*+}
    origin_of "$window"
    shift 2
    import -window root -crop "$size+$((wx + ${at%+*}))+$((wy + ${at#*+}))" "$@"
}
# The pixel of a screenshot at (x, y) as RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -format "%[hex:u]" info: | cut -c1-6; }
captionBlue=000080 # the active caption's colour, also the highlight's

start() { # [folder]: the program without AUTO in its folder; the panel and the main window found
    (cd "${1:-$work}" && exec "$pelrx" MAXSIZE 1 RUNSECS 1 >>"$work/gui.out" 2>>"$work/gui.err") &
    pid=$!
    panel=$(timeout 20 xdotool search --sync --name "Tamsberg" | head -1) || fail "no control panel"
    main=$(timeout 10 xdotool search --sync --name "BMP Save/Load/Move/Edit Benchmark $" | head -1) || fail "no main window"
}
ended() { for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done; return 1; }
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
# The pop-up menus have no title. A failing xwininfo ends the stage rather than count as no menus.
unnamed() {
    local windows
    windows=$(xwininfo -root -children) || fail "xwininfo -root -children failed"
    grep -c "has no name" <<<"$windows" || true
}
images() { find "$1" -maxdepth 1 -name 'B*.bmp' | wc -l; }
logged() { grep -c "End at" "$work/ROROdod.txt" || true; }
await_entry() { # count: until the log holds more entries than that
    for _ in $(seq 600); do
        (($(logged) > $1)) && return 0
        sleep 0.5
    done
    return 1
}
# The main window's menu bar within its X window: under the caption and frame the layer draws,
# or at the top under a manager.
menu_bar() { if ((managed)); then mx=0 my=0; else mx=3 my=22; fi; }
# Under a window manager a dialog must keep its size: minimum and maximum given alike.
fixed_size() { # window name
    local hints min max
    ((managed)) || return 0
    hints=$(xprop -id "$1" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
    [[ -n $min && $min == "$max" ]] || fail "\"$2\" can be resized (size hints: ${min:-no minimum}, ${max:-no maximum})"
}

walk() {
    # Started without AUTO: the main window and the control panel appear and are drawn.
    start
    sleep 0.5
    shot control-panel
    fixed_size "$panel" "control panel"
    eval "$(xdotool getwindowgeometry --shell "$panel" | grep -E '^(WIDTH|HEIGHT)=')"
    colours=$(grab "$panel" "${WIDTH}x${HEIGHT}+0+0" -format "%k" info:)
    [[ $colours -ge 4 ]] || fail "the control panel looks blank ($colours colours)"
    click 255 180 40 14 # Exit
    ended || fail "Exit did not end the program"
    wait "$pid" || true
    echo "x11 ($pass): Exit ok"

    # Last: the results of the run above are shown (the results panel appears).
    start
    click 215 35 40 14 # Last
    viewer=$(timeout 10 xdotool search --sync --name "^Results$" | head -1) || fail "Last did not show the results"
    fixed_size "$viewer" "results"
    stop
    echo "x11 ($pass): Last ok"

    # The menus by keyboard: the main window clicked (outside the panel), F10 highlights Options,
    # Down opens it, Down to "Display Results..." and Right cascades it.
    start
    xdotool mousemove 900 600 click 1
    sleep 0.3
    before=$(unnamed)
    xdotool key F10 Down Down Right
    sleep 0.5
    shot menu
    menus=$(unnamed)
    menus=$((menus - before))
    [[ $menus -eq 2 ]] || fail "Options and its cascade are not both open ($menus pop-ups)"
    # By the pointer: a click on Options opens it, and the pointer on "Display Results..."
    # highlights it and opens its cascade. Escape three times: the cascade, Options, the bar.
    xdotool key Escape Escape Escape
    sleep 0.3
    menu_bar
    xdotool mousemove --window "$main" $((mx + 33)) $((my + 10)) click 1 # "Options" on the menu bar
    sleep 0.5
    menus=$(unnamed)
    menus=$((menus - before))
    [[ $menus -eq 1 ]] || fail "a click on Options in the menu bar opened $menus pop-ups, not 1"
    # "Display Results...": under Run Tests and a separator (rows of the line height and 4)
    xdotool mousemove --window "$main" $((mx + 57)) $((my + 54)) sleep 0.2 mousemove --window "$main" $((mx + 59)) $((my + 56))
    sleep 0.6
    shot menu-pointer
    menus=$(unnamed)
    menus=$((menus - before))
    [[ $menus -eq 2 ]] || fail "the pointer on Display Results... did not open its cascade ($menus pop-ups)"
    origin_of "$main"
    [[ $(pixel "$shotFile" $((wx + mx + 20)) $((wy + my + 56))) == "$captionBlue" ]] ||
        fail "Display Results... is not highlighted under the pointer"
    xdotool key Escape Escape Escape
    # Each help dialog by keys, from the main window clicked again (the panel, made anew after
    # each dialog, takes the focus): F10 Right to Help, Down opens it on its first item, Down
    # to the item (the separators are passed over), Enter opens it and Enter closes it.
    downs=0
    for caption in "About The Program" "Version Information" "Test Description" "Batch Run Time Parameters"; do
        xdotool mousemove 900 600 click 1
        sleep 0.3
        keys=(F10 Right Down)
        for ((i = 0; i < downs; ++i)); do keys+=(Down); done
        xdotool key "${keys[@]}" Return
        downs=$((downs + 1))
        help=$(timeout 10 xdotool search --sync --name "$caption" | head -1) || fail "the keys did not open \"$caption\""
        sleep 0.3
        [[ $caption != About* ]] || shot about
        fixed_size "$help" "$caption"
        xdotool key Return
        for _ in $(seq 50); do xdotool search --name "$caption" >/dev/null || break; sleep 0.1; done
        xdotool search --name "$caption" >/dev/null && fail "Enter did not close \"$caption\""
    done
    echo "x11 ($pass): menus, help dialogs and Enter ok"

    # Alt+H opens Help, and A its About; after F10 the letter H opens Help as well.
    xdotool mousemove 900 600 click 1
    sleep 0.3
    before=$(unnamed)
    xdotool key alt+h
    sleep 0.5
    menus=$(unnamed)
    [[ $((menus - before)) -eq 1 ]] || fail "Alt+H did not open Help"
    xdotool key a
    timeout 10 xdotool search --sync --name "About The Program" >/dev/null || fail "Alt+H then A did not open About"
    xdotool key Return
    sleep 0.5
    xdotool mousemove 900 600 click 1
    sleep 0.3
    xdotool key F10
    sleep 0.3
    menus=$(unnamed)
    [[ $((menus - before)) -eq 0 ]] || fail "F10 opened a menu: it highlights the bar only"
    xdotool key h Return
    timeout 10 xdotool search --sync --name "About The Program" >/dev/null || fail "F10 then H did not move to Help"
    xdotool key Return
    stop
    echo "x11 ($pass): Alt+H, A and F10, H ok"

    # Tab and Space start a run from the control panel (Tab from the left box past the other
    # boxes and the check box to RunTests); during it the status line is the caption, and the
    # run writes a second entry.
    before=$(logged)
    start
    xdotool mousemove --window "$panel" 300 300
    xdotool key Tab Tab Tab Tab space
    # The status line read from the main window's title while the run works, then photographed.
    title=""
    for _ in $(seq 100); do
        title=$(xprop -id "$main" WM_NAME)
        [[ $title == *'" Pelorix Rotate '* ]] && break
        sleep 0.1
    done
    [[ $title == *'" Pelorix Rotate '* ]] || fail "the main window's caption is not the status line during a run ($title)"
    shot run
    # Where no manager draws it the layer does: navy while the main window is active, grey
    # while a progress panel that took the focus is, as on Windows.
    if ! ((managed)); then
        caption=$(pixel "$shotFile" 1000 10)
        [[ $caption == "$captionBlue" || $caption == 808080 ]] || fail "no caption (the status line) at the top of the screen"
    fi
    await_entry "$before" || fail "Tab and Space ran no tests"
    stop
    echo "x11 ($pass): Tab, Space and the status line ok"

    # RunTests: a run starts and writes an entry. An Escape pressed on the panel before it is no
    # stop of the run. Then Alt+F4 on the main window ends the program, as on Windows, and the
    # image files the interactive run kept are deleted.
    before=$(logged)
    start
    xdotool mousemove --window "$panel" 20 20 key Escape
    # The Escape is the panel's IDCANCEL, and the panel is made anew after it: find the new one.
    for _ in $(seq 50); do xdotool search --name "Tamsberg" | grep -qx "$panel" || break; sleep 0.1; done
    panel=$(timeout 10 xdotool search --sync --name "Tamsberg" | tail -1) || fail "no control panel after Escape"
    click 215 180 40 14 # RunTests
    await_entry "$before" || fail "RunTests wrote no entry"
    grep -q "ERROR MESSAGE" "$work/ROROdod.txt" && fail "the Escape pressed before RunTests stopped the run"
    timeout 20 xdotool search --sync --name "Tamsberg" >/dev/null || fail "no control panel after the run"
    (($(images "$work") > 0)) || fail "the interactive run kept no image file"
    xdotool mousemove 900 900 click 1
    sleep 0.3
    xdotool key alt+F4
    ended || fail "Alt+F4 on the main window did not end the program"
    wait "$pid" || true
    (($(images "$work") == 0)) || fail "Alt+F4 left the run's image files"
    echo "x11 ($pass): RunTests and Alt+F4 ok"

    # The results viewer after two full runs: End brings its last line into view, selected.
    start
    click 215 35 40 14 # Last
    viewer=$(timeout 10 xdotool search --sync --name "^Results$" | head -1) || fail "Last did not show the results"
    sleep 0.3
    xdotool mousemove --window "$viewer" 300 100 click 1
    xdotool key End
    sleep 0.5
    shot results
    stop
    echo "x11 ($pass): results viewer ok"

    # Select: the open-file dialog. The log moves into a folder of its own, so only a dialog that
    # follows the folder clicked opens it and shows the "Results" selection window.
    mkdir "$work/logs"
    mv "$work/ROROdod.txt" "$work/logs/ROROdod.txt"
    openfile() {
        # The panel is made anew after each dialog: find the one showing now.
        panel=$(timeout 10 xdotool search --sync --name "Tamsberg" | tail -1) || fail "no control panel"
        click 255 35 40 14 # Select
        dialog=$(timeout 10 xdotool search --sync --name "^Open$" | head -1) || fail "Select showed no open-file dialog"
        sleep 0.3
        fixed_size "$dialog" "Open"
        dialog_units "$dialog" 220 170
    }
    # The dialog's list rows (list 1120 at 4, 13 units, inside its 2-pixel edge) and Open button.
    row() { echo $(($(py 13) + 2 + $1 * by + by / 2)); }
    dialog_gone() { for _ in $(seq 50); do xdotool search --name "^Open$" >/dev/null || return 0; sleep 0.1; done; return 1; }

    start
    openfile
    xdotool mousemove --window "$dialog" 100 100 key Escape
    dialog_gone || fail "Escape did not close the open-file dialog"
    kill -0 "$pid" 2>/dev/null || fail "the program ended after a cancelled open-file dialog"
    xdotool search --name "^Results$" >/dev/null && fail "a cancelled open-file dialog showed results"
    echo "x11 ($pass): open-file Escape ok"

    # Clicks: a double click enters the folder, a click picks its log, then Open.
    openfile
    xdotool mousemove --window "$dialog" 60 "$(row 1)" click --repeat 2 --delay 80 1
    sleep 0.6
    xdotool mousemove --window "$dialog" 60 "$(row 1)" click 1
    sleep 0.3
    xdotool mousemove --window "$dialog" "$(px 150)" "$(py 159)" click 1
    timeout 10 xdotool search --sync --name "^Results$" >/dev/null || fail "the log picked by clicks was not shown"
    stop
    echo "x11 ($pass): open-file clicks ok"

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
    stop
    mv "$work/logs/ROROdod.txt" "$work/ROROdod.txt"
    rmdir "$work/logs"
    echo "x11 ($pass): open-file keys ok"

    # A full run's results (the entries above with the eleven sizes of MAXSIZE 512) are longer
    # than the viewer's list: its scroll bar brings every line into view. Its down arrow clicked
    # until the end, then End (which selects the last line) must scroll no further: the rows
    # between the top and the bottom one stay as they were. The same after Home and the thumb
    # dragged down.
    rm -rf "$work/full"
    mkdir "$work/full"
    awk '/^ #+$/ { done = 0 }
         /^ +[0-9]+\.[0-9] +[0-9]+\.[0-9][0-9] / {
             if (!done) for (mb = 0.5; mb <= 512; mb *= 2)
                 printf " %7.1f %7.2f %7.2f %7.2f %7.1f %7.1f %7.2f %6d\n", mb, mb / 100, mb / 500, mb / 300, 0.1, 20000, mb / 100, 3
             done = 1; next }
         { print }' "$work/ROROdod.txt" >"$work/full/ROROdod.txt"
    start "$work/full"
    click 215 35 40 14 # Last
    viewer=$(timeout 10 xdotool search --sync --name "^Results$" | head -1) || fail "Last did not show the full run's results"
    sleep 0.3
    # List 801 at 5, 10 units, 300 x 160, a 2-pixel sunken edge round rows of the line height;
    # its bar is the last 16 pixels inside the edge.
    dialog_units "$viewer" 310 210
    listLeft=$(px 5) listTop=$(($(py 10) + 2)) listWidth=$(((300 * bx + 2) / 4))
    rows=$(((((160 * by + 4) / 8) - 4) / by))
    barX=$((listLeft + listWidth - 2 - 8))
    middleRows() { grab "$viewer" "$((listWidth - 40))x$((by * 9))+$((listLeft + 2))+$((listTop + by))" "$1"; }
    unmoved_by_end() {
        middleRows "$work/before.png"
        xdotool key End
        sleep 0.3
        middleRows "$work/after.png"
        [[ $(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1) == 0 ]]
    }
    # The thumb is the face colour throughout (the trough around it a checker of white and face).
    thumb_at() { [[ $(grab "$viewer" "2x1+$barX+$1" -format "%k %[hex:u]" info: | cut -c1-8) == "1 C0C0C0" ]]; }
    thumb_at $((listTop + 20)) || fail "the full run's results show no scroll bar (no thumb below the up arrow)"
    xdotool mousemove --window "$viewer" 100 $((listTop + by / 2)) click 1 # the first row: the focus
    for _ in $(seq 30); do xdotool mousemove --window "$viewer" "$barX" $((listTop + rows * by - 8)) click 1; done
    sleep 0.3
    shot results-full
    unmoved_by_end || fail "the scroll bar's down arrow did not bring the last line into view"
    xdotool key Home
    sleep 0.3
    xdotool mousemove --window "$viewer" "$barX" $((listTop + 16 + 10)) mousedown 1 sleep 0.2 \
        mousemove --window "$viewer" "$barX" $((listTop + 200)) sleep 0.2 \
        mousemove --window "$viewer" "$barX" $((listTop + 400)) sleep 0.2 mouseup 1
    sleep 0.3
    unmoved_by_end || fail "the thumb dragged down did not bring the last line into view"
    stop
    echo "x11 ($pass): full run's results scroll by the bar ok"
}

# A panel dragged by the caption the manager draws, 200 pixels right and down: at its new place
# it is drawn whole and its buttons answer.
drag_panel() {
    origin_of "$panel"
    local x0=$wx y0=$wy
    xdotool mousemove $((x0 + 200)) $((y0 - 8)) mousedown 1 sleep 0.2 mousemove $((x0 + 300)) $((y0 + 92)) \
        sleep 0.2 mousemove $((x0 + 400)) $((y0 + 192)) sleep 0.2 mouseup 1
    sleep 0.7
    origin_of "$panel"
    [[ $wx -eq $((x0 + 200)) && $wy -eq $((y0 + 200)) ]] || fail "the panel was not dragged ($x0,$y0 to $wx,$wy)"
}
buttons_drawn() { # the RunTests and Exit buttons at the panel's place on the screen: white,
    # black and grey edges round the face, and the text
    local file=$1 colours
    dialog_units "$panel" 300 212
    origin_of "$panel"
    for button in 215 255; do
        colours=$(convert "$file" -crop "$(((40 * bx) / 4))x$(((14 * by) / 8))+$((wx + $(px $button)))+$((wy + $(py 180)))" -format "%k" info:)
        [[ $colours -ge 4 ]] || fail "the dragged panel's button at $button units shows $colours colours"
    done
}

# The combo box's list drops below the box where the panel is now (the list is a window of its
# own, placed by the layer from where it knows the box to be).
drop_list_follows() {
    local before after geometry x y
    dialog_units "$panel" 300 212
    origin_of "$panel"
    before=$(xwininfo -root -children | grep "has no name")
    xdotool mousemove --window "$panel" "$(px 235)" "$(py 70)" click 1
    sleep 0.5
    after=$(xwininfo -root -children | grep "has no name")
    geometry=$(comm -13 <(sort <<<"$before") <(sort <<<"$after") | awk '{ print $NF }' | head -1)
    x=$(cut -d+ -f2 <<<"$geometry") y=$(cut -d+ -f3 <<<"$geometry")
    [[ -n $geometry ]] || fail "the combo box dropped no list"
    ((x == wx + $(px 215) && y == wy + $(py 70) + by + 8)) ||
        fail "the list dropped at $x,$y, not below the box at $((wx + $(px 215))),$((wy + $(py 70) + by + 8))"
    xdotool key Escape
    sleep 0.3
}

wm_walk() {
    start
    drag_panel
    shot dragged
    buttons_drawn "$shotFile"
    drop_list_follows
    click 255 180 40 14 # Exit, at the new place
    ended || fail "Exit at the dragged panel's new place did not end the program"
    wait "$pid" || true
    before=$(logged)
    start
    drag_panel
    click 215 180 40 14 # RunTests, at the new place
    await_entry "$before" || fail "RunTests at the dragged panel's new place wrote no entry"
    stop
    echo "x11 ($pass): the dragged panel is drawn and answers at its new place"
}

pass=bare
walk
# The same walk under a window manager, and what only a manager can do to the windows.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start"
pass=wm
managed=1
walk
wm_walk
echo "x11: both passes ok"

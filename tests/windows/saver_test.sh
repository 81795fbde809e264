#!/usr/bin/env bash
# The intro as the Windows screensaver, under Wine on a virtual X server, a case a run
# (each a ctest test, in its own copy of the fixture's prefix), the program copied as
# marivane.scr as the zip holds it and started by saver_host.exe as Windows would:
# preview (/p HANDLE: the show in the host's window, the frames the Linux capture tool
# makes, its 4:3 shape kept; exit 0 when the host goes), show (/s: silent, a one-pixel
# jitter of the pointer leaves it running, a move of a dozen ends it with 0), settings
# (/c, no argument or an unknown one: the box, exit 0; marivane.exe keeps its own line).
# Usage: saver_test.sh CASE INTRO FIXTURES (the folder of windows.cmake's fixtures)
set -u
here=$(dirname "$(realpath "$0")")
source "$here/wine.sh"
the_case=$1
intro=$(realpath "$2")
fixtures=$(realpath "$3")
host=$fixtures/saver_host.exe
mkdir -p "$work/saver"
cp "$intro" "$work/saver/marivane.scr"
cd "$work/saver" || exit 1
saver=$(winepath -w "$work/saver/marivane.scr" 2>/dev/null)

# Waits up to $2 seconds for a line matching $1 in the host's report.
wait_for_line() {
    local deadline
    deadline=$(echo "$(now) + $2" | bc)
    while (( $(echo "$(now) < $deadline" | bc) )); do
        grep -q "$1" host.out 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# Waits until the screen has changed $1 times (the program drew that many frames
# after the moment of the call), within 20 seconds; false otherwise.
screen_changes() {
    "$python" - "$1" <<'PY'
import sys, time
from Xlib import X, display
root = display.Display().screen().root
g = root.get_geometry()
last, changes, deadline = None, 0, time.monotonic() + 20
while changes < int(sys.argv[1]) and time.monotonic() < deadline:
    data = root.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
    if last is not None and data != last:
        changes += 1
    last = data
sys.exit(0 if changes >= int(sys.argv[1]) else 1)
PY
}

# The settings' window of 800x480 at the screen's top left: the picture is 640x480 in
# it, with black bars left and right, and shots of the screen match the frames.
case_preview() {
    start_xvfb 800x480
    start_wine "$fixtures"
    wine "$host" preview "$saver" 800 480 > host.out 2>&1 &
    pid=$!
    wait_for_line '^shown' 60 && pass "the preview shows a window of its own in the host's" \
        || { fail "no window in the host's: $(tr -d '\r' < host.out)"; return; }
    local tries exact=0 share=0
    for tries in $(seq 30); do
        "$python" "$here/screen.py" grab "$work/shot" 4 0.25 > /dev/null
        "$python" "$here/match_frames.py" "$fixtures/reference.rgb" 800 480 "$work"/shot.{0,1,2,3}.rgb > matches
        rm -f "$work"/shot.*.rgb
        exact=$(awk '$3 == 1 && $5 == 1 { n++ } END { print n + 0 }' matches)
        share=$(sort -k3 -g matches | tail -n1 | cut -d' ' -f3)
        [ "$exact" -gt 0 ] && break
    done
    [ "$exact" -gt 0 ] && pass "the host's window shows the intro's frames as they are, black beside them" \
        || fail "the host's window shows no frame of the intro (best share $share," \
                "black around: $(cut -d' ' -f5 matches | sort -g | head -n1))"
    touch close.txt
    wait_for_line '^exit\|^running' 30
    grep -qx 'exit 0' <(tr -d '\r' < host.out) && pass "the host's end ends the preview: exit 0" \
        || fail "after the host went: $(tr -d '\r' < host.out | tail -n1)"
}

case_show() {
    start_xvfb 1280x960
    start_wine "$fixtures"
    local temp_folder before
    temp_folder=$(wine_temp)
    before=$(find "$temp_folder" -maxdepth 1 -name 'tidepool-*.tmp' 2>/dev/null | wc -l)
    wine "$host" run "$saver" /s > host.out 2>&1 &
    pid=$!
    wait_for_window 30 > /dev/null || { fail "no window for /s"; return; }
    screen_changes 3 || fail "the screensaver draws no frames"
    [ "$(find "$temp_folder" -maxdepth 1 -name 'tidepool-*.tmp' | wc -l)" = "$before" ] \
        && pass "silent: no module file in the temporary folder" || fail "the screensaver unpacked its music"
    local move
    for move in "1 0" "-1 1" "0 -1"; do
        # shellcheck disable=SC2086
        wine "$host" nudge $move || fail "the pointer was not moved by $move"
    done
    # Frames drawn after the moves: the loop has handled the moves' messages first.
    screen_changes 3 && ! grep -q '^exit' host.out && pass "a one-pixel jitter leaves the screensaver running" \
        || fail "after a one-pixel jitter: $(tr -d '\r' < host.out)"
    wine "$host" nudge 12 0
    moved=$(now)
    wait_for_line '^exit\|^running' 20
    grep -qx 'exit 0' <(tr -d '\r' < host.out) \
        && pass "a move of 12 pixels ends it: exit 0 after $(echo "$(now) - $moved" | bc) s" \
        || fail "after a move of 12 pixels: $(tr -d '\r' < host.out)"
}

# Each way of asking for the settings: the box, titled Marivane, then exit 0.
case_settings() {
    start_xvfb 1024x768
    start_wine "$fixtures"
    local argument report
    for argument in /c "" /x; do
        report=$(wine "$host" box "$saver" $argument 2>&1 | tr -d '\r')
        if grep -q '^box .*nothing to set' <<< "$report" && grep -qx 'exit 0' <<< "$report"; then
            pass "'${argument}': $(head -n1 <<< "$report"); exit 0"
        else
            fail "'${argument}': $(echo $report)"
        fi
    done
    # The same program under its own name reads its own command line.
    report=$(wine "$host" run "$(winepath -w "$intro")" /s 2>&1 | tr -d '\r')
    grep -qx 'exit 2' <<< "$report" && grep -q "unknown argument '/s'" <<< "$report" \
        && pass "marivane.exe /s is refused as an unknown argument" || fail "marivane.exe /s: $(echo $report)"
}

"case_$the_case" # an unknown case checks nothing, which finish counts as failed
finish

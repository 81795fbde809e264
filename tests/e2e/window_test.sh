#!/usr/bin/env bash
# The real program under a virtual X server: the pause before the window, the whole
# screen, Escape and a click ending it at once, the hand-over, no display at all.
set -u
intro=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy

start_intro() {
    mkdir -p "$work/$1"
    cd "$work/$1" || exit 1
    started=$(now)
    "$intro" 2>"$work/$1.err" &
    pid=$!
    cd - >/dev/null
}

# Start, wait for the window, check the pause and the geometry.
start_intro escape
id=$(wait_for_window 10 "$pid" "$work/escape.err") || fail "no window appeared"
shown=$(now)
(( $(echo "$shown - $started >= 2.0" | bc) )) && pass "window after $(echo "$shown - $started" | bc) s" \
    || fail "window appeared after only $(echo "$shown - $started" | bc) s"
sleep 0.5
geometry=$(xdotool getwindowgeometry "$id")
echo "$geometry" | grep -q "Position: 0,0" && echo "$geometry" | grep -q "Geometry: 1024x768" \
    && pass "window covers the screen" || fail "window geometry: $geometry"
xdotool mousemove 500 400
pressed=$(now)
xdotool key Escape
wait_for_exit "$pid" 1; rc=$exit_code
[ "$rc" = 0 ] && pass "Escape ends it with 0 after $(echo "$(now) - $pressed" | bc) s" || fail "Escape: exit code $rc"

start_intro click
wait_for_window 10 "$pid" "$work/click.err" >/dev/null || fail "no window for the click"
sleep 0.3
xdotool mousemove 300 200 click 1
wait_for_exit "$pid" 1; rc=$exit_code
[ "$rc" = 0 ] && pass "a left click ends it with 0" || fail "click: exit code $rc"

# The follow-on records its arguments, its process id and whether our window is still there.
mkdir -p "$work/follow"
cat > "$work/follow/horaXXXX.exe" <<'SCRIPT'
#!/bin/sh
windows=$(xdotool search --onlyvisible --name '^Marivane$' 2>/dev/null | wc -l)
echo "$# $$ $windows" > started
SCRIPT
chmod +x "$work/follow/horaXXXX.exe"
start_intro follow
wait_for_window 10 "$pid" "$work/follow.err" >/dev/null || fail "no window before the hand-over"
sleep 0.3
xdotool mousemove 300 200 click 1
wait_for_exit "$pid" 3; rc=$exit_code
if [ -f "$work/follow/started" ]; then
    read -r count follow_pid windows < "$work/follow/started"
    [ "$count" = 0 ] && pass "follow-on started with no arguments" || fail "follow-on got $count arguments"
    [ "$follow_pid" = "$pid" ] && pass "follow-on replaced the intro" || fail "follow-on ran as another process"
    [ "$windows" = 0 ] && pass "window released before the hand-over" || fail "window still shown at the hand-over"
else
    fail "follow-on not started"
fi

# No display at all: exit code 0 and one line saying why.
cd "$work" || exit 1
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$intro" 2>"$work/nodisplay.err"
rc=$?
lines=$(wc -l < "$work/nodisplay.err")
[ "$rc" = 0 ] && [ "$lines" = 1 ] && pass "no display: exit 0, one line: $(cat "$work/nodisplay.err")" \
    || fail "no display: exit $rc, $lines lines on stderr"

finish

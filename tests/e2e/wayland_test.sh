#!/usr/bin/env bash
# The real program on a real Wayland compositor through SDL's Wayland driver: weston
# with its X11 backend on a private virtual X server. Weston's headless backend offers
# no seat, and SDL 2.26 crashes while starting its Wayland video without one, so the
# X11 backend it is; it also passes key presses from the X server on to its clients.
# Checked: the picture reaches the compositor's output and moves, and Escape, the
# compositor going away and SIGTERM each end the intro with 0 and nothing left behind.
#
# Each case is a ctest test of its own (cases.sh): wayland_test.sh MARIVANE [CASE].
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

set_up() { # the intro
    intro=$(realpath "$1")
    start_xvfb 1024x768
}

weston_pid=""

stop_weston() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    weston_pid=""
}
trap 'stop_weston; cleanup' EXIT

# A compositor of our own: private runtime folder, socket named after this run.
start_weston() {
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    socket="marivane-$$-$1"
    weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
        --idle-time=0 >"$work/weston-$1.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        sleep 0.05
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAIL: weston did not start"; exit 1; }
    compositor_window=""
    for _ in $(seq 100); do
        compositor_window=$(xdotool search --name '^Weston Compositor' 2>/dev/null | head -n1)
        [ -n "$compositor_window" ] && break
        sleep 0.05
    done
}

# The intro on the compositor only: no X display to fall back to. SDL's software
# renderer cannot draw to a Wayland window without a GL texture behind it, so where
# GL is drawn by the processor (here) the GL renderer is asked for by name.
start_intro() {
    dir="$work/$1"
    mkdir -p "$dir/tmp"
    (cd "$dir" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland SDL_RENDER_DRIVER=opengl \
        SDL_AUDIODRIVER=dummy TMPDIR="$dir/tmp" MARIVANE_PRESENT_STATS=1 "$intro" 2>"$dir/stderr") &
    pid=$!
}

digest() {
    "$py" "$here/x_helper.py" snapshot 256 200 512 368 2>/dev/null
}

# The compositor's output shows a picture that was not there before and that moves.
wait_for_presents() {
    local before=$1 seconds=$2 previous current
    previous=$(digest)
    for _ in $(seq $((seconds * 10))); do
        sleep 0.1
        current=$(digest)
        [ "$current" != "$before" ] && [ "$current" != "$previous" ] && [ "$previous" != "$before" ] && return 0
        previous=$current
    done
    return 1
}

# Exit code 0, the presents counted, nothing left in the temporary folder.
check_end() {
    local name=$1 how=$2
    wait_for_exit "$pid" 10
    [ "$exit_code" = 0 ] && pass "$name: $how ends it with 0" || fail "$name: $how: exit code $exit_code"
    local stats frames
    stats=$(grep -o 'present stats: .*' "$dir/stderr")
    frames=$(echo "$stats" | awk '{print $4}')
    [ -n "$frames" ] && [ "$frames" -gt 10 ] && pass "$name: $stats" || fail "$name: no presents counted"
    local left
    left=$(ls -A "$dir/tmp" | wc -l)
    [ "$left" = 0 ] && pass "$name: nothing left in TMPDIR" || fail "$name: $left files left in TMPDIR"
}

ended_by_escape() {
    start_weston escape
    desktop=$(digest)
    start_intro escape
    if wait_for_presents "$desktop" 20; then
        pass "escape: the intro's frames reach the compositor's output"
        # The compositor's window takes the X server's keyboard; weston hands it to the
        # intro's window once the pointer is over it.
        xdotool mousemove 512 384 2>/dev/null
        sleep 0.5
        xdotool key Escape
        check_end escape "Escape from the compositor's keyboard"
    else
        fail "escape: no picture on the compositor's output"
    fi
    stop_weston
}

ended_by_compositor_gone() {
    start_weston gone
    desktop=$(digest)
    start_intro gone
    if wait_for_presents "$desktop" 20; then
        stop_weston
        check_end gone "the compositor going away"
    else
        fail "gone: no picture on the compositor's output"
    fi
    stop_weston
}

ended_by_term() {
    start_weston term
    desktop=$(digest)
    start_intro term
    if wait_for_presents "$desktop" 20; then
        kill -TERM "$pid"
        check_end term "SIGTERM"
    else
        fail "term: no picture on the compositor's output"
    fi
    stop_weston
}

add_case escape "" ended_by_escape
add_case gone "" ended_by_compositor_gone
add_case term "" ended_by_term
run_cases 1 "$@"

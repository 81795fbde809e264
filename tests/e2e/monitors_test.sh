#!/usr/bin/env bash
# The monitor the intro shows on, on an X server laid out as two monitors side by side
# (800x600 at 0,0 and 1024x768 at 800,0): full screen on the one the pointer is on,
# or on the one --display names, at its size; --window centred on it; --list-displays
# prints both; a number the desktop does not have is one line and exit 2.
#
# Xvfb gives one RandR output per screen whatever it is given (and SDL reads no
# Xinerama), so the server is TigerVNC's Xvnc, which makes an output for each monitor
# a viewer asks for (monitors.py asks as a viewer).
#
# Each case is a ctest test of its own (cases.sh): monitors_test.sh MARIVANE [CASE].
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

pid=""
set_up() { # the intro
    intro=$(realpath "$1")
}

# Xvnc in place of Xvfb, as two monitors; its process is the one cleanup ends.
start_two_monitors() {
    command -v Xvnc >/dev/null || { skip "no Xvnc (tigervnc-standalone-server)"; return 1; }
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -f "$work/display" "$work/vnc.sock"
    Xvnc -displayfd 3 -geometry 1824x768 -depth 24 -SecurityTypes None -rfbport -1 \
        -rfbunixpath "$work/vnc.sock" -nolisten tcp 3>"$work/display" >"$work/xvnc.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && [ -S "$work/vnc.sock" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { fail "Xvnc did not start: $(head -c 300 "$work/xvnc.log")"; return 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    timeout 20 "$py" "$here/monitors.py" "$work/vnc.sock" 800x600+0+0 1024x768+800+0 \
        || { fail "the two monitors could not be laid out"; return 1; }
}

# The intro in a folder of its own; extra words are its arguments. Sets dir and pid.
start_intro() { # name, arguments...
    dir="$work/$1"
    shift
    mkdir -p "$dir/tmp"
    (cd "$dir" && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=dummy "$intro" "$@" 2>"$dir/stderr") &
    pid=$!
}

# Where the intro's window is once shown, then Escape and its end.
window_at() { # name, expected "WxH at X,Y", arguments...
    local name=$1 expected=$2 id
    shift 2
    start_intro "${name//[ \/]/_}" "$@"
    if id=$(wait_for_window 15 "$pid" "$dir/stderr"); then
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "${WIDTH}x$HEIGHT at $X,$Y" = "$expected" ] && pass "$name: ${WIDTH}x$HEIGHT at $X,$Y" \
            || fail "$name: ${WIDTH}x$HEIGHT at $X,$Y, not $expected"
    else
        fail "$name: no window appeared"
    fi
    xdotool key Escape
    wait_for_exit "$pid" 10
    pid=""
    [ "$exit_code" = 0 ] || fail "$name: exit $exit_code"
}

on_the_pointers_monitor() {
    start_two_monitors || return
    xdotool mousemove 1000 300
    window_at "pointer on the second" "1024x768 at 800,0"
    xdotool mousemove 100 100
    window_at "pointer on the first" "800x600 at 0,0"
}

on_the_named_monitor() {
    start_two_monitors || return
    xdotool mousemove 100 100
    window_at "--display 2" "1024x768 at 800,0" --display 2
    xdotool mousemove 1000 300
    window_at "--display 1" "800x600 at 0,0" --display 1
    # 1280x960 does not fit 1024x768: 640x480, centred on the monitor.
    xdotool mousemove 100 100
    window_at "--display 2 --window" "640x480 at 992,144" --display 2 --window
}

listed_and_missing() {
    start_two_monitors || return
    local listed status
    listed=$("$intro" --list-displays 2>"$work/list.err")
    status=$?
    [ "$status" = 0 ] && [ "$listed" = "$(printf '1: 800x600 at 0,0 (VNC-0)\n2: 1024x768 at 800,0 (VNC-1)')" ] \
        && pass "--list-displays: both, in order" || fail "--list-displays: exit $status, '$listed'"
    "$intro" --display 3 >"$work/missing.out" 2>"$work/missing.err"
    status=$?
    [ "$status" = 2 ] && [ ! -s "$work/missing.out" ] && [ "$(wc -l <"$work/missing.err")" = 1 ] \
        && grep -q "no display 3" "$work/missing.err" \
        && pass "--display 3: exit 2, $(cat "$work/missing.err")" \
        || fail "--display 3: exit $status, $(cat "$work/missing.err" "$work/missing.out")"
}

add_case pointer "" on_the_pointers_monitor
add_case named "" on_the_named_monitor
add_case listed "" listed_and_missing
run_cases 1 "$@"

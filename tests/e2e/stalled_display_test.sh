#!/usr/bin/env bash
# The real program with a display server that stops answering: a virtual X server of
# the case's own stopped (SIGSTOP) in a phase and then SIGTERM, and a server that
# accepts the connection and never says a word; and the intro itself held while input
# for it queues up. Whatever happens, the intro ends with 0, leaves no file and no
# process, starts no follow-on and says why in one line: within a second of the
# signal, and within the opening's limit (5 s) of a connection nobody answers.
#
# Each case is a ctest test of its own (cases.sh): stalled_display_test.sh MARIVANE [CASE].
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

set_up() { # the intro; every case brings its own display server
    intro=$(realpath "$1")
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Only what this script started, by id; a stopped server is woken first so that it
# can end.
helpers=()
pid=""
cleanup() {
    for p in "${helpers[@]}"; do kill -CONT "$p" 2>/dev/null; done
    for p in "${helpers[@]}" $pid; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}

# The end is promised within 1 s; the rest is room for a loaded machine.
at_once=1.5
# A loop that took the signal just before its release met the stopped server ends 2 s
# after the signal.
release_limit=2.5
opening_limit=5

elapsed() { # since $1
    echo "$(now) - $1" | bc
}

holds() { # A OP B on decimal numbers
    (( $(echo "$1 $2 $3" | bc) ))
}

# The intro in a folder of its own with its own temporary folder, on display $DISPLAY;
# further words are its arguments.
start_intro() { # name, arguments...
    dir="$work/$1"
    shift
    mkdir -p "$dir/tmp"
    sound="$dir/sound.raw"
    (cd "$dir" && exec env -u WAYLAND_DISPLAY TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$sound" "$intro" "$@" 2>"$dir/stderr") &
    pid=$!
}

# A follow-on that only says that it ran: an end from outside never hands over.
make_follow_on() {
    printf '#!/bin/sh\ntouch started\n' > "$dir/horaXXXX.exe"
    chmod +x "$dir/horaXXXX.exe"
}

give_up() {
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# The processes that run with the case's private temporary folder in their environment.
processes_of_case() { # folder
    local p
    for p in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null < "$p/environ" | grep -qxF "TMPDIR=$1/tmp" && echo "${p#/proc/}"
    done
}

# A virtual X server of the case's own, which it may stop. Sets DISPLAY and xpid.
private_xvfb() { # folder
    mkdir -p "$1"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" >/dev/null 2>&1 &
    xpid=$!
    helpers+=($xpid)
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
    [ -s "$1/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    DISPLAY=":$(head -n1 "$1/display")"
}

# Our own window holding the input focus: the intro, inactive, waits for events.
steal_focus() { # file for its "ready" line
    "$py" "$here/x_helper.py" steal-focus > "$1" 2>/dev/null < /dev/null &
    helpers+=($!)
    for _ in $(seq 100); do grep -q ready "$1" 2>/dev/null && break; sleep 0.05; done
    sleep 0.8 # the window system reports the focus change after a moment
}

take_window() { # name
    local id
    id=$(wait_for_window 20 "$pid" "$dir/stderr") || { fail "$1: no window"; return 1; }
    xdotool windowfocus "$id" mousemove 512 384
}

# Brings the intro just started to a phase; false when it never gets there.
reach() { # phase, name
    case $1 in
        pause) sleep 0.8 ;;
        opening) take_window "$2" || return 1; sleep 0.3 ;;
        show) take_window "$2" && wait_for_sound "$sound" 20 || return 1; sleep 0.3 ;;
        inactive) reach show "$2" && steal_focus "$dir/steal" ;;
    esac
}

# What every end here has in common: 0, nothing left, no follow-on, one line that says
# $2, within $3 seconds of $4; or else exactly the lines $5, within $6 seconds. Sets took.
check_end() { # name, line, limit, since[, other lines, their limit]
    local name=$1 limit=$3 left other=""
    wait_for_exit "$pid" 20
    pid=""
    took=$(elapsed "$4")
    [ -n "${5:-}" ] && [ "$(cat "$dir/stderr")" = "$5" ] && other=1 limit=$6
    [ "$exit_code" = 0 ] && pass "$name: exit code 0" || fail "$name: exit code $exit_code"
    left=$(ls -A "$dir/tmp" 2>/dev/null)
    [ -z "$left" ] && pass "$name: temporary folder empty" || fail "$name: left behind: $left"
    holds "$took" "<" "$limit" && pass "$name: ended after $took s" || fail "$name: took $took s (limit $limit)"
    [ ! -e "$dir/started" ] && pass "$name: no follow-on" || fail "$name: the follow-on was started"
    left=$(processes_of_case "$dir")
    [ -z "$left" ] && pass "$name: no process left" || fail "$name: processes left: $left"
    { [ -n "$other" ] || { [ "$(wc -l < "$dir/stderr")" = 1 ] && grep -q "$2" "$dir/stderr"; }; } \
        && pass "$name: said \"$(cat "$dir/stderr")\"" || fail "$name: stderr: $(head -c 300 "$dir/stderr")"
}

# The server stopped in a phase; then SIGTERM, or (in the pause, before the intro has
# connected) nothing: the opening meets a server that does not answer.
# Control: the same with the server running, where the loop itself takes the signal.
frozen_in() { # phase, stop | run
    local phase=$1 name="$2-in-$1" sent
    local -x DISPLAY=""
    private_xvfb "$work/x-$name"
    if [ "$phase" = pause ]; then
        # Stopped before the start: however slow that is on a busy machine, the intro
        # has not connected yet when the server stops.
        kill -STOP "$xpid"
        sent=$(now)
        start_intro "$name"
        make_follow_on
        check_end "$name" "no display can be opened (the display server does not answer)" \
            "$(echo "2 + $opening_limit + $at_once" | bc)" "$sent"
        kill -CONT "$xpid"
        kill "$xpid" 2>/dev/null
        return
    fi
    start_intro "$name"
    make_follow_on
    reach "$phase" "$name" || { fail "$name: the $phase never came"; give_up; return; }
    [ "$2" = stop ] && kill -STOP "$xpid"
    # The intro's next exchange with the server is the one that blocks.
    sleep 0.3
    sent=$(now)
    kill -TERM "$pid"
    case $2 in
        stop) check_end "$name" "SIGTERM received; the display does not answer" "$at_once" "$sent" \
                  "$(printf 'marivane: SIGTERM received; ending\nmarivane: the display does not answer; ending')" \
                  "$release_limit" ;;
        run) check_end "$name" "SIGTERM received; ending" "$at_once" "$sent" ;;
    esac
    kill -CONT "$xpid"
    kill "$xpid" 2>/dev/null
}


# A server that accepts on the socket of an unused display number and never answers;
# it notes the time of each connection. Sets DISPLAY, accepted and the listener's id.
silent_server() { # folder
    mkdir -p "$1"
    accepted="$1/accepted"
    "$py" - "$accepted" > "$1/number" <<'PY' &
import os, socket, sys, time
# The abstract name is the one the X library tries first; binding it reserves it.
for number in range(6000, 7000):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        listener.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        listener.close()
listener.listen(8)
print(number, flush=True)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)
    with open(sys.argv[1], "a") as f:
        f.write("%.3f\n" % time.time())
PY
    helpers+=($!)
    for _ in $(seq 100); do [ -s "$1/number" ] && break; sleep 0.05; done
    DISPLAY=":$(head -n1 "$1/number")"
}

wait_for_connection() { # seconds
    local deadline
    deadline=$(echo "$(now) + $1" | bc)
    until [ -s "$accepted" ]; do
        holds "$(now)" ">" "$deadline" && return 1
        sleep 0.05
    done
}

# Left alone: "no display can be opened" at the opening's limit after the connection,
# not before it. With SIGTERM during the wait: the end at once.
silent_case() { # name: silent | silent-then-TERM
    local name=$1 since
    local -x DISPLAY=""
    silent_server "$work/s-$name"
    start_intro "$name"
    make_follow_on
    wait_for_connection 10 || { fail "$name: the intro never connected"; give_up; return; }
    if [ "$name" = silent ]; then
        since=$(head -n1 "$accepted")
        check_end "$name" "no display can be opened (the display server does not answer)" \
            "$(echo "$opening_limit + $at_once" | bc)" "$since"
        holds "$took" ">=" "$opening_limit - 0.5" && pass "$name: waited for the whole limit" \
            || fail "$name: gave up after $took s"
    else
        sleep 0.3
        since=$(now)
        kill -TERM "$pid"
        check_end "$name" "SIGTERM received; the display does not answer" "$at_once" "$since"
    fi
}


# The intro itself held (SIGSTOP, as job control or a debugger does) while input queues
# up for its window, and SIGTERM: once it goes on, the end request and the input come
# in the same turn, the end first. Input handled after it finds no window, and the end
# stays the clean one.
held_with() { # name, xdotool commands...
    local name=$1 sent
    shift
    local -x DISPLAY=""
    private_xvfb "$work/x-$name"
    # The window (640x480 in the middle of the screen) opens away from the pointer.
    xdotool mousemove 5 5
    start_intro "$name" --window
    make_follow_on
    wait_for_window 20 "$pid" "$dir/stderr" > /dev/null || { fail "$name: no window"; give_up; return; }
    sleep 0.5
    kill -STOP "$pid"
    xdotool mousemove 512 384 "$@"
    sleep 0.2
    sent=$(now)
    kill -TERM "$pid"
    kill -CONT "$pid"
    check_end "$name" "SIGTERM received; ending" "$at_once" "$sent"
    kill "$xpid" 2>/dev/null
}

# Timing: with the server stopped or silent the end is the watcher's, 0.9 s after the
# signal (promised within 1 s), or the opening's limit of 5 s: those bounds are close.
# With the server running the loop ends at once, far inside its bound.
for phase in opening show inactive; do
    add_case "stop-in-$phase" timing frozen_in "$phase" stop
    add_case "run-in-$phase" "" frozen_in "$phase" run
done
add_case stop-in-pause timing frozen_in pause stop
add_case silent timing silent_case silent
add_case silent-then-TERM timing silent_case silent-then-TERM
add_case held-pointer-enters "" held_with held-pointer-enters
add_case held-pointer-click-escape "" held_with held-pointer-click-escape click 1 key Escape
run_cases 1 "$@"

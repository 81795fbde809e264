#!/usr/bin/env bash
# Startup notification, as a desktop launching the intro from its menu sees it: the
# launch's id on the window, one "remove" message for it once the window is shown,
# and none of it passed on to the next program; nothing at all without an id.
#   startup_notice_test.sh MARIVANE
set -u
intro=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
start_xvfb 800x600
export SDL_AUDIODRIVER=dummy

# Records every startup-notification message sent to the root window, one a line,
# put together from its 20-byte pieces as a desktop does. It has its interest in
# the root window before it writes "ready"; given the stop file, it takes what the
# server still holds for it and ends.
listen() { # output file
    "$py" - "$1" <<'PY' &
import os, sys, time
from Xlib import X, display
out = sys.argv[1]
d = display.Display()
root = d.screen().root
root.change_attributes(event_mask=X.PropertyChangeMask)
first, more = d.intern_atom("_NET_STARTUP_INFO_BEGIN"), d.intern_atom("_NET_STARTUP_INFO")
d.sync()
open(out + ".ready", "w").close()
pieces = {}
def take():
    while d.pending_events():
        e = d.next_event()
        if e.type != X.ClientMessage or e.client_type not in (first, more):
            continue
        data = bytes(e.data[1])
        so_far = (b"" if e.client_type == first else pieces.get(e.window.id, b"")) + data
        if b"\0" in so_far:
            pieces.pop(e.window.id, None)
            with open(out, "ab") as f:
                f.write(so_far.split(b"\0")[0] + b"\n")
        else:
            pieces[e.window.id] = so_far
while not os.path.exists(out + ".stop"):
    take()
    time.sleep(0.02)
d.sync()
take()
PY
    listener=$!
    for _ in $(seq 250); do
        [ -e "$1.ready" ] && return 0
        sleep 0.02
    done
    echo "FAIL: the listener did not start"
    exit 1
}

stop_listening() { # output file
    touch "$1.stop"
    wait "$listener"
    touch "$1"
}

# The next program records whether it was given the launch's id.
follow_on() { # folder
    mkdir -p "$1"
    cat > "$1/horaXXXX.exe" <<'SCRIPT'
#!/bin/sh
echo "${DESKTOP_STARTUP_ID-none}" > next-program
SCRIPT
    chmod +x "$1/horaXXXX.exe"
}

# Runs the intro in FOLDER until its window shows, reads the window's _NET_STARTUP_ID,
# then ends it with a click (the next program starts) and waits for that.
run_intro() { # folder
    cd "$1" || exit 1
    "$intro" 2> "$1.err" &
    pid=$!
    cd - > /dev/null
    window=$(wait_for_window 15 "$pid" "$1.err") || { fail "no window in $(basename "$1")"; kill "$pid"; return 1; }
    window_id=$(xprop -id "$window" -notype _NET_STARTUP_ID)
    xdotool mousemove 300 200 click 1
    # As soon as it has gone; the bound is for a loaded machine, where the hand-over comes late.
    wait_for_exit "$pid" 30
}

# A launch id long enough for several pieces, with what the quoting must escape.
launch_id='menu-launch-7 "Marivane" \ on:0_TIME4711'
follow_on "$work/launched"
listen "$work/launched.messages"
export DESKTOP_STARTUP_ID=$launch_id
run_intro "$work/launched"
unset DESKTOP_STARTUP_ID
stop_listening "$work/launched.messages"
expected_message="remove: ID=\"$(sed 's/[\\"]/\\&/g' <<< "$launch_id")\""
if [ "$(cat "$work/launched.messages")" = "$expected_message" ]; then
    pass "one message ends the launch: $expected_message"
else
    fail "the messages for the launch: [$(cat "$work/launched.messages")], not [$expected_message]"
fi
expected_property="_NET_STARTUP_ID = \"$(sed 's/[\\"]/\\&/g' <<< "$launch_id")\""
[ "$window_id" = "$expected_property" ] && pass "the window carries the launch's id" ||
    fail "the window's id: $window_id, not $expected_property"
next=$(cat "$work/launched/next-program" 2> /dev/null)
[ "$next" = none ] && pass "the next program is not given the launch's id" ||
    fail "the next program was given DESKTOP_STARTUP_ID='$next'"

# Started without a launch id (from a terminal): no message at all.
follow_on "$work/plain"
listen "$work/plain.messages"
run_intro "$work/plain"
stop_listening "$work/plain.messages"
[ ! -s "$work/plain.messages" ] && pass "no message without a launch id" ||
    fail "messages without a launch id: $(cat "$work/plain.messages")"
[[ $window_id != *=* ]] && pass "no id on the window without a launch id" ||
    fail "the window has an id without a launch: $window_id"

finish

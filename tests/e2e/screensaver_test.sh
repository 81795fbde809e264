#!/usr/bin/env bash
# The real program as a screensaver daemon runs it, in a window the test makes (as the
# daemon does, it listens for the keys and buttons there itself): --window-id draws the
# capture tool's frames into it at 640x480 and, after a resize, at 1280x1000 with bars,
# then the show at the settings preview's 200x150; XSCREENSAVER_WINDOW with -root draws
# into that window and nowhere else, and no key or click ends it; SIGTERM ends it at
# once with 0, saying nothing, leaving nothing and the window as it was, also while
# the daemon keeps the window unmapped (the show standing still) or once it destroyed
# it; no audio
# device is opened unless --sound asks; a window that is not there, or not a number,
# gives one line and status 2.
#
# Each case is a ctest test of its own (cases.sh):
#   screensaver_test.sh MARIVANE MARIVANE_CAPTURE SDL_FAULT_SHIM [CASE]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

pid=""
window_pid=""
set_up() { # the intro, the capture tool, the fault shim (for the frames' numbers)
    intro=$(realpath "$1")
    capture=$(realpath "$2")
    shim=$(realpath -e "$3") || exit 1
    # The opening's 220 frames as the capture tool draws them.
    "$capture" --out "$work/captured" --frames 220 >/dev/null 2>&1 || fail "capture failed"
    ffmpeg -v error -i "$work/captured/frame_%06d.png" -f rawvideo -pix_fmt rgb24 "$work/opening.raw" \
        || fail "captured frames unreadable"
    start_xvfb 1400x1100
}

# The daemon's window at 0,0: its id in window_id; test_window_do talks to it.
open_test_window() { # width height
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null
    coproc test_window { "$py" "$here/x_helper.py" test-window "$1" "$2"; }
    window_pid=$test_window_PID
    local ready
    read -r -t 10 ready window_id <&"${test_window[0]}" && [ "$ready" = ready ] || fail "no test window"
}

test_window_do() { # a line for x_helper's test-window; prints its answer
    echo "$*" >&"${test_window[1]}"
    local answer
    read -r -t 10 answer <&"${test_window[0]}"
    echo "$answer"
}

# The intro in a folder of its own, frame numbers on standard error, its sound (if
# any) into a file. Words before the intro's path are VAR=VALUE for its environment.
start_intro() { # name, VAR=VALUE..., --, arguments...
    dir="$work/$1"
    shift
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    mkdir -p "$dir/tmp"
    (cd "$dir" && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/sound.raw" \
        FAULT_SHIM_DIGESTS=1 LD_PRELOAD="$shim" "${environment[@]}" "$intro" "$@" 2>"$dir/stderr") &
    pid=$!
}

last_frame() {
    awk '$1 == "frame" {n = $2} END {print n + 0}' "$dir/stderr"
}

wait_for_frame() { # N seconds
    local deadline
    deadline=$(echo "$(now) + $2" | bc)
    while (( $(echo "$(now) < $deadline" | bc) )); do
        (( $(last_frame) >= $1 )) && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.02
    done
    return 1
}

# Stopped, the intro holds its frame on the screen: the window is read, then it goes on.
# The window shows one of the captured opening frames, every pixel SCALE x SCALE, the
# bars above and below it black.
check_frame() { # name scale top
    kill -STOP "$pid"
    screen_check shot "$dir/shot" "$window_id"
    local problems frame
    problems=$(screen_check blocks "$dir/shot" "$2" "$3")
    frame=$(screen_check match "$dir/shot" "$work/opening.raw")
    kill -CONT "$pid"
    [ "$problems" = 0 ] && [ "$frame" != 0 ] \
        && pass "$1: the window shows captured frame $frame, in exact ${2}x$2 blocks, bars black" \
        || fail "$1: $problems rows or blocks wrong, matches captured frame $frame"
}

# The opening has three colours, the show many.
wait_for_show() { # name width height seconds
    local deadline
    deadline=$(echo "$(now) + $4" | bc)
    until [ "$("$py" "$here/x_helper.py" colours 0 0 "$2" "$3")" -gt 16 ]; do
        (( $(echo "$(now) > $deadline" | bc) )) && { fail "$1: no show in the window"; return 1; }
        sleep 0.1
    done
    pass "$1: the show in the window"
}

# SIGTERM: exit 0 within a second, nothing said but the frames, nothing left, no sound
# device opened, the daemon's window still there.
end_intro() { # name, whether the window is mapped
    kill -TERM "$pid"
    wait_for_exit "$pid" 1
    pid=""
    local said left mapped
    said=$(grep -v '^frame ' "$dir/stderr" | head -c 300)
    left=$(ls -A "$dir/tmp")
    mapped=$(test_window_do mapped)
    [ "$exit_code" = 0 ] && [ -z "$said" ] && [ -z "$left" ] && [ "$mapped" = "$2" ] \
        && pass "$1: SIGTERM ends it at once with 0, silently, nothing left, the window as it was" \
        || fail "$1: exit $exit_code, said [$said], left [$left], window mapped: $mapped"
    [ ! -e "$dir/sound.raw" ] && pass "$1: no audio device opened" || fail "$1: an audio device was opened"
}

window_id_sizes() {
    open_test_window 640 480
    start_intro window-id -- --window-id "$window_id"
    wait_for_frame 60 15 || fail "--window-id: no frame 60"
    check_frame "--window-id at 640x480" 1 0
    kill -STOP "$pid"
    [ "$(test_window_do 1280 1000)" = resized ] || fail "the test window was not resized"
    local resized_at
    resized_at=$(last_frame)
    kill -CONT "$pid"
    wait_for_frame $((resized_at + 10)) 10 || fail "--window-id: no frame after the resize"
    check_frame "--window-id resized to 1280x1000" 2 20
    [ "$(test_window_do 200 150)" = resized ] || fail "the test window was not resized"
    wait_for_show "--window-id at 200x150" 200 150 30
    end_intro "--window-id" True
}

# As the daemon starts it: the window in the environment, --root on the command line.
daemon_window() {
    open_test_window 640 480
    local outside
    outside=$("$py" "$here/x_helper.py" snapshot 0 480 1400 620)
    # The daemon (6.06) passes "-root" from its settings on as "--root".
    start_intro daemon "XSCREENSAVER_WINDOW=$window_id" -- --root
    wait_for_frame 60 15 || fail "XSCREENSAVER_WINDOW: no frame 60"
    check_frame "XSCREENSAVER_WINDOW" 1 0
    wait_for_show "XSCREENSAVER_WINDOW" 640 480 30
    xdotool mousemove 300 200 click 1 key Escape key space
    local pressed_at
    pressed_at=$(last_frame)
    # The farewell is 128 frames: 200 more show that the show went on.
    wait_for_frame $((pressed_at + 200)) 15 && kill -0 "$pid" \
        && pass "XSCREENSAVER_WINDOW: a click, Escape and a key change nothing" \
        || fail "XSCREENSAVER_WINDOW: the show ended after a click and keys"
    [ "$("$py" "$here/x_helper.py" snapshot 0 480 1400 620)" = "$outside" ] \
        && pass "XSCREENSAVER_WINDOW: nothing drawn outside the window" \
        || fail "XSCREENSAVER_WINDOW: the screen outside the window changed"
    end_intro "XSCREENSAVER_WINDOW" True
}

# Unmapped, the window shows nothing: the show stands still, waiting for messages,
# and SIGTERM still ends it at once; so too once the daemon destroyed the window.
hidden_window() { # unmap|destroy
    local name=unmapped
    [ "$1" = destroy ] && name=destroyed
    open_test_window 320 240
    start_intro "$name" -- --window-id "$window_id"
    wait_for_frame 30 15 || fail "$name: no frame 30"
    [ "$(test_window_do "$1")" = "$name" ] || fail "the test window was not $name"
    local deadline before after
    deadline=$(echo "$(now) + 10" | bc)
    after=$(last_frame)
    until [ "${before:-}" = "$after" ]; do
        (( $(echo "$(now) > $deadline" | bc) )) && { fail "$name: the frames go on"; break; }
        before=$after
        sleep 0.5
        after=$(last_frame)
    done
    end_intro "$name" "$([ "$1" = unmap ] && echo False || echo gone)"
}

with_sound() {
    open_test_window 320 240
    start_intro sound -- --window-id "$window_id" --sound
    wait_for_frame 1 15 || fail "--sound: no frame"
    wait_for_sound "$dir/sound.raw" 30 && pass "--sound: the music plays in a screensaver's window" \
        || fail "--sound: no music heard"
    kill -TERM "$pid"
    wait_for_exit "$pid" 1
    pid=""
    [ "$exit_code" = 0 ] && pass "--sound: SIGTERM ends it with 0" || fail "--sound: exit $exit_code"
}

# Nothing is shown or opened: one line, status 2.
bad_windows() {
    local cases=(
        "no such window|--window-id 4194303|window 4194303 cannot be drawn into: no such window"
        "not a number|-window-id 12ab|window id '12ab' is not a window's number"
        "the daemon's, not there|XSCREENSAVER_WINDOW=0x3fffff --|window 0x3fffff cannot be drawn into"
    ) entry name words said
    for entry in "${cases[@]}"; do
        IFS='|' read -r name words said <<<"$entry"
        [[ $words == *=* ]] || words="-- $words"
        # shellcheck disable=SC2086 # the case's words
        start_intro "bad-${name// /_}" $words
        wait_for_exit "$pid" 10
        pid=""
        [ "$exit_code" = 2 ] && [ "$(wc -l < "$dir/stderr")" = 1 ] && grep -q "^marivane: $said" "$dir/stderr" \
            && [ ! -e "$dir/sound.raw" ] && [ -z "$(ls -A "$dir/tmp")" ] \
            && pass "$name: one line, status 2, nothing opened" \
            || fail "$name: exit $exit_code, said [$(head -c 300 "$dir/stderr")]"
    done
}

add_case window-id "" window_id_sizes
add_case daemon "" daemon_window
add_case unmapped "" hidden_window unmap
add_case destroyed "" hidden_window destroy
add_case sound sound with_sound
add_case bad-id "" bad_windows
run_cases 3 "$@"

#!/usr/bin/env bash
# The real program on unusual X screens: a 7680x4320 one keeps 60 frames a second over
# 20 s of the show (from the intro's own count of presents) and ends after its
# farewell; a 30-bit one shows the show, exact 2x2 blocks of the palette's colours;
# --window on a screen smaller than one picture gets a window inside the screen.
#
# Each case is a ctest test of its own (cases.sh): screens_test.sh MARIVANE MARIVANE_CAPTURE [CASE].
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

pid=""
set_up() { # the intro, the capture tool
    intro=$(realpath "$1")
    capture=$(realpath "$2")
}

# The intro in a folder of its own; extra words are its arguments. Sets dir and pid.
start_intro() { # name, arguments...
    dir="$work/$1"
    shift
    mkdir -p "$dir/tmp"
    (cd "$dir" && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=dummy MARIVANE_PRESENT_STATS=1 "$intro" "$@" \
        2>"$dir/stderr") &
    pid=$!
}

# Escape, then exit 0 within $2 seconds with nothing left; sets ended_after (seconds).
end_intro() { # name, seconds
    local pressed left
    pressed=$(now)
    xdotool key Escape
    wait_for_exit "$pid" "$2"
    ended_after=$(echo "$(now) - $pressed" | bc)
    pid=""
    left=$(ls -A "$dir/tmp")
    [ "$exit_code" = 0 ] && [ -z "$left" ] && pass "$1: ends with 0 after $ended_after s, nothing left" \
        || fail "$1: exit $exit_code after $ended_after s, left: $left; $(head -c 300 "$dir/stderr")"
}

# 8K: every frame pixel is 9x9 screen pixels, 25 million of them in the picture. The
# presents are counted from the first frame to the last, farewell included.
screen_8k() {
    restart_xvfb 7680x4320
    start_intro 8k
    id=$(wait_for_window 15 "$pid" "$dir/stderr") || fail "8K: no window appeared"
    xdotool windowfocus "$id" 2>/dev/null
    sleep 20
    end_intro "8K" 10
    stats=$(grep -o 'present stats: .*' "$dir/stderr")
    echo "8K $stats"
    read -r seconds fps < <(echo "$stats" | awk '{print $8, $10}')
    if [ -z "${fps:-}" ]; then
        fail "8K: no present stats printed"
    else
        # 59.97 here, 58.5 to 59.7 on two cores; a presentation whose cost grows with the
        # screen gave 41 to 47.
        (( $(echo "$fps >= 56 && $fps <= 60.3 && $seconds >= 20" | bc) )) \
            && pass "8K: $fps frames a second over $seconds s" || fail "8K: $fps frames a second over $seconds s"
        # The farewell is 128 frames (2.13 s); a screen that cannot keep up stretches it
        # (2.26 s here, up to 2.8 on two cores, 4.6 to 5.4 s before).
        (( $(echo "$ended_after <= 3.8" | bc) )) && pass "8K: the farewell ended $ended_after s after Escape" \
            || fail "8K: the farewell took $ended_after s"
    fi
}

# 30 bits: 10 a channel, as on 10-bit monitors. The show in exact 2x2 blocks, every
# colour one of the palette's (the top 8 bits of each channel), so the channels sit
# where the screen has them.
depth_30() {
    "$capture" --out "$work/captured" --frames 1 >/dev/null 2>&1 || fail "capture failed"
    screen_check palette "$work/captured/frame_000001.png" > "$work/palette"
    restart_xvfb 1280x1024 30
    start_intro depth30
    wait_for_window 15 "$pid" "$dir/stderr" >/dev/null || fail "depth 30: no window appeared"
    sleep 8 # past the opening, into the show
    screen_check shot "$dir/show"
    problems=$(screen_check blocks "$dir/show" 2 32)
    read -r stray seen < <(screen_check in-palette "$dir/show" "$work/palette")
    [ "$problems" = 0 ] && [ "$stray" = 0 ] && [ "${seen:-0}" -gt 20 ] \
        && pass "depth 30: the show in exact 2x2 blocks, all $seen colours from the palette" \
        || fail "depth 30: $problems blocks wrong, $stray of $seen colours not from the palette"
    end_intro "depth 30" 5
}

# A screen smaller than one picture: the window fits inside it, 4:3, and shows the show.
smaller_screen() {
    restart_xvfb 600x400
    start_intro small --window
    id=$(wait_for_window 15 "$pid" "$dir/stderr") || fail "600x400: no window appeared"
    sleep 6
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 600 ] && [ $((Y + HEIGHT)) -le 400 ] \
        && [ "$WIDTH" = 533 ] && [ "$HEIGHT" = 400 ]; then
        pass "--window on 600x400: ${WIDTH}x$HEIGHT at $X,$Y"
    else
        fail "--window on 600x400: ${WIDTH}x$HEIGHT at $X,$Y"
    fi
    end_intro "--window on 600x400" 5
    frames=$(grep -o 'present stats: frames [0-9]*' "$dir/stderr" | awk '{print $4}')
    [ "${frames:-0}" -gt 300 ] && pass "--window on 600x400: $frames frames shown" \
        || fail "--window on 600x400: ${frames:-no} frames shown"
}

# The 8K case measures the frame rate and the farewell's length.
add_case 8k timing screen_8k
add_case depth-30 "" depth_30
add_case smaller-screen "" smaller_screen
run_cases 2 "$@"

#!/usr/bin/env bash
# Alt+Enter and F11 switch the running show between full screen and a window, and F12
# saves the frame on screen. Through a switch the show goes on frame by frame: a run
# switched after frame 60 (and back and forth again by real key presses later) shows the opening's
# 220 frames as a run without a switch does, digest for digest (through the OpenGL
# texture, whose frames do not depend on the window's size); the window's size changes
# each way; F12 after frame 100 writes the capture tool's frame 100, pixels and palette.
#
# Each case is a ctest test of its own (cases.sh):
#   switch_test.sh MARIVANE MARIVANE_CAPTURE SDL_FAULT_SHIM [CASE]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

pid=""
set_up() { # the intro, the capture tool, the fault shim
    intro=$(realpath "$1")
    capture=$(realpath "$2")
    shim=$(realpath -e "$3") || exit 1 # the keys at a frame and the frame digests come from it
}

# The intro in a folder of its own (its pictures folder too) with the shim preloaded;
# extra words are VAR=VALUE for its environment. Sets dir and pid.
start_intro() { # name VAR=VALUE...
    dir="$work/$1"
    shift
    mkdir -p "$dir/tmp" "$dir/pictures"
    (cd "$dir" && exec env TMPDIR="$dir/tmp" XDG_PICTURES_DIR="$dir/pictures" SDL_AUDIODRIVER=dummy \
        SDL_RENDER_DRIVER=opengl FAULT_SHIM_DIGESTS=1 "$@" LD_PRELOAD="$shim" "$intro" 2>"$dir/stderr") &
    pid=$!
}

wait_for_frame() { # N seconds
    local deadline
    deadline=$(echo "$(now) + $2" | bc)
    while (( $(echo "$(now) < $deadline" | bc) )); do
        grep -q "^frame $1 " "$dir/stderr" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.02
    done
    return 1
}

# Waits up to $3 seconds for window $1 to be WxH ($2); sets size to what it is.
wait_for_size() { # window, WxH, seconds
    local deadline
    deadline=$(echo "$(now) + $3" | bc)
    while :; do
        eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
        size="${WIDTH:-?}x${HEIGHT:-?}"
        [ "$size" = "$2" ] && return 0
        (( $(echo "$(now) < $deadline" | bc) )) || return 1
        sleep 0.02
    done
}

end_intro() { # name
    xdotool key Escape
    wait_for_exit "$pid" 6
    pid=""
    [ "$exit_code" = 0 ] || fail "$1: exit $exit_code; $(grep -v '^frame ' "$dir/stderr" | head -3)"
}

# The opening's frames a run showed: their numbers and digests.
opening() { # folder
    awk '$1 == "frame" && $2 <= 220' "$1/stderr"
}

# The same pixels through the same colours, and the same palette.
same_png() { # one, other
    [ "$(ffmpeg -v error -i "$1" -f rawvideo -pix_fmt rgb24 - | sha256sum)" = \
      "$(ffmpeg -v error -i "$2" -f rawvideo -pix_fmt rgb24 - | sha256sum)" ] \
        && [ "$(screen_check palette "$1")" = "$(screen_check palette "$2")" ] \
        && [ -n "$(screen_check palette "$1")" ]
}

switched_and_shot() {
    local plain id shot
    "$capture" --out "$work/captured" --frames 100 >/dev/null 2>&1 || fail "capture failed"
    start_xvfb 1280x1024
    start_intro plain
    id=$(wait_for_window 15 "$pid" "$dir/stderr") || { fail "no window appeared"; return; }
    wait_for_size "$id" 1280x1024 10 && pass "full screen: 1280x1024" || fail "full screen: $size"
    wait_for_frame 220 15 || fail "without a switch: no frame 220"
    end_intro "without a switch"
    plain=$dir

    start_intro switched FAULT_SHIM_KEYS_AT=60:alt+return,100:f12
    id=$(wait_for_window 15 "$pid" "$dir/stderr") || { fail "no window appeared"; return; }
    # Alt+Enter after frame 60: the framed window of a 1280x1024 screen.
    wait_for_size "$id" 1280x960 10 && pass "Alt+Enter: a window of 1280x960" || fail "Alt+Enter: still $size"
    # And through the keyboard, as X gives the keys.
    xdotool key F11
    wait_for_size "$id" 1280x1024 10 && pass "F11: full screen again" || fail "F11: still $size"
    xdotool key alt+Return
    wait_for_size "$id" 1280x960 10 && pass "Alt+Enter on the keyboard: the window again" || fail "Alt+Enter: still $size"
    wait_for_frame 220 15 || fail "switched: no frame 220"
    end_intro "switched"
    [ -n "$(opening "$plain")" ] && [ "$(opening "$dir")" = "$(opening "$plain")" ] \
        && pass "switched: frames 1 to 220 as without a switch" \
        || fail "switched: $(diff <(opening "$plain") <(opening "$dir") | grep -c '^>') frames differ from a run without it"

    shot=$(ls "$dir/pictures")
    if [[ "$shot" =~ ^marivane-[0-9]{8}-[0-9]{6}-000100\.png$ ]] \
        && grep -qx "marivane: screenshot saved to $dir/pictures/$shot" "$dir/stderr"; then
        pass "F12: $shot, named on standard error"
    else
        fail "F12: '$shot' in the pictures folder; $(grep -v '^frame ' "$dir/stderr" | head -3)"
    fi
    same_png "$dir/pictures/$shot" "$work/captured/frame_000100.png" \
        && pass "F12: the capture tool's frame 100, pixels and palette" || fail "F12: not the captured frame 100"
}

add_case switch "" switched_and_shot
run_cases 3 "$@"

#!/usr/bin/env bash
# The real program's pictures under a virtual X server, on 24- and 16-bit screens:
# exact 2x2 blocks of the captured frames' colours with black bars; after a render
# device reset, a targets reset or a failed send, the same frames as a run without
# it, on the window's own pixels and through an OpenGL texture; and under a 1 GiB
# address-space limit the show runs and ends cleanly.
#
# Each case is a ctest test of its own (cases.sh):
#   present_test.sh MARIVANE MARIVANE_CAPTURE SDL_FAULT_SHIM [CASE]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

pid=""
set_up() { # the intro, the capture tool, the fault shim
    intro=$(realpath "$1")
    capture=$(realpath "$2")
    shim=$(realpath -e "$3") || exit 1 # preloaded: the faults and the frame digests come from it
    # The opening's 220 frames as the capture tool draws them (a fraction of a second),
    # and their palette.
    "$capture" --out "$work/captured" --frames 220 >/dev/null 2>&1 || fail "capture failed"
    ffmpeg -v error -i "$work/captured/frame_%06d.png" -f rawvideo -pix_fmt rgb24 "$work/opening.raw" \
        || fail "captured frames unreadable"
    screen_check palette "$work/captured/frame_000001.png" > "$work/palette"
}

# The intro in a folder of its own with the fault shim preloaded, frame digests on
# standard error; extra words are VAR=VALUE for its environment. Sets dir and pid.
start_intro() { # name VAR=VALUE...
    dir="$work/$1"
    shift
    mkdir -p "$dir/tmp"
    (cd "$dir" && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=dummy FAULT_SHIM_DIGESTS=1 "$@" \
        LD_PRELOAD="$shim" "$intro" 2>"$dir/stderr") &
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

# Escape after frame 200 may come after the opening's last frame (220) where the
# machine is busy, and then the farewell (2.13 s) runs first: the limits cover it.
end_intro() { # name; Escape, then exit 0 within $2 seconds and nothing left
    xdotool key Escape
    wait_for_exit "$pid" "$2"
    pid=""
    local left
    left=$(ls -A "$dir/tmp")
    [ "$exit_code" = 0 ] && [ -z "$left" ] && pass "$1: ends with 0, nothing left" \
        || fail "$1: exit $exit_code, left: $left; $(grep -v '^frame ' "$dir/stderr" | head -3)"
}

# The screen shows one of the captured frames, every pixel a 2x2 block, bars black.
check_screen() { # name
    screen_check shot "$dir/shot"
    local problems frame
    problems=$(screen_check blocks "$dir/shot" 2 32)
    frame=$(screen_check match "$dir/shot" "$work/opening.raw")
    [ "$problems" = 0 ] && [ "$frame" != 0 ] \
        && pass "$1: the screen is captured frame $frame in exact 2x2 blocks, bars black" \
        || fail "$1: $problems rows or blocks wrong, matches captured frame $frame"
}

# The show's colours, seen on a screen of every depth, are the palette's.
check_show_colours() { # name
    screen_check shot "$dir/show"
    local problems stray
    problems=$(screen_check blocks "$dir/show" 2 32)
    read -r stray seen < <(screen_check in-palette "$dir/show" "$work/palette")
    [ "$problems" = 0 ] && [ "$stray" = 0 ] && [ "$seen" -gt 20 ] \
        && pass "$1: the show in exact 2x2 blocks, all $seen colours from the palette" \
        || fail "$1: $problems blocks wrong, $stray of $seen colours not from the palette"
}

on_depth() { # depth
    local depth=$1
    restart_xvfb 1280x1024 "$depth"
    start_intro "depth$depth"
    wait_for_frame 100 10 || fail "depth $depth: no frame 100"
    check_screen "depth $depth"
    wait_for_frame 400 10 || fail "depth $depth: no frame 400"
    check_show_colours "depth $depth"
    end_intro "depth $depth" 4
}

# Frames from 62 on after a fault at frame 60 are those of a run without it: the
# surfaces were all restored with their images, and the means of showing them renewed.
# Frame 61 is shown: a reset is answered when it is announced, not by losing the next
# frame as well.
digests() { # name: the frames 62 to 200 that run showed
    awk '$1 == "frame" && $2 >= 62 && $2 <= 200' "$work/$1/stderr"
}
faults=(
    "device reset|FAULT_SHIM_RESET_AT=60"
    "targets reset|FAULT_SHIM_RESET_AT=60:targets"
    "failed send|FAULT_SHIM_SEND_FAILS_AT=60"
)
# The ways of showing, by the name of their case.
declare -A ways=([software]="window pixels|SDL_RENDER_DRIVER=software" [opengl]="OpenGL texture|SDL_RENDER_DRIVER=opengl")
faults_through() { # way
    local way=${ways[$1]} way_name plain fault name
    restart_xvfb 1280x1024 24
    way_name=${way%%|*}
    start_intro "plain-${way_name// /_}" "${way#*|}"
    plain=$(basename "$dir")
    wait_for_frame 200 12 || fail "$way_name: no frame 200"
    end_intro "$way_name without a fault" 4
    for fault in "${faults[@]}"; do
        name="$way_name, ${fault%%|*}"
        start_intro "${name//[ ,]/_}" "${way#*|}" "${fault#*|}"
        wait_for_frame 150 12 || fail "$name: no frame 150"
        check_screen "$name"
        wait_for_frame 200 12 || fail "$name: no frame 200"
        end_intro "$name" 4
        if [ "$(digests "$(basename "$dir")")" = "$(digests "$plain")" ] && [ -n "$(digests "$plain")" ]; then
            pass "$name: frames 62 to 200 as without it"
        else
            fail "$name: frames after it differ from a run without it"
        fi
        grep -q "^frame 61 " "$dir/stderr" && pass "$name: frame 61 shown" || fail "$name: frame 61 not shown"
    done
}

# Under a 1 GiB address-space limit the show runs and ends as usual, whichever way was
# asked for; no X error, no crash.
address_space_limited() { # way
    local way=${ways[$1]} name
    [ -n "$xvfb_pid" ] || start_xvfb 1280x1024
    name="ulimit -v 1 GiB, ${way%%|*}"
    dir="$work/limit-$1"
    mkdir -p "$dir/tmp"
    (cd "$dir" && ulimit -v 1048576 && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=dummy \
        FAULT_SHIM_DIGESTS=1 "${way#*|}" LD_PRELOAD="$shim" "$intro" 2>"$dir/stderr") &
    pid=$!
    wait_for_frame 300 15 && pass "$name: the show runs" || fail "$name: no frame 300"
    end_intro "$name" 4
    grep -q "X Error" "$dir/stderr" && fail "$name: $(grep -m1 'X Error' "$dir/stderr")"
}

for depth in 24 16; do
    add_case "depth-$depth" "" on_depth "$depth"
done
for way in software opengl; do
    add_case "faults-$way" "" faults_through "$way"
done
for way in software opengl; do
    add_case "address-space-$way" "" address_space_limited "$way"
done
run_cases 3 "$@"

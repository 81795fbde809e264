#!/usr/bin/env bash
# The real program's options under a virtual X server: --help, -h, --version and a wrong
# argument answer without a window, sound or temporary file; --window shows the show in
# a window of twice the picture (once where twice does not fit), every pixel an exact
# 2x2 block, still while another window has the focus, ended by Escape with 0.
set -u
intro=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

xhelper() {
    "$py" "$here/x_helper.py" "$@"
}

# The intro in a folder of its own, its temporary folder and sound file inside.
start_intro() { # name, arguments...
    local name=$1
    shift
    dir="$work/$name"
    mkdir -p "$dir/tmp"
    cd "$dir" || exit 1
    TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/sound.raw" \
        "$intro" "$@" > "$dir/out" 2> "$dir/err" &
    pid=$!
    cd - > /dev/null
}

# Window geometry as "X Y WIDTH HEIGHT".
geometry_of() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

start_xvfb 1920x1080

# The answers that show nothing, with a display and a sound device at hand.
check_answer() { # name, expected status, expected stdout, expected stderr, arguments...
    local name=$1 status=$2 out=$3 err=$4
    shift 4
    start_intro "$name" "$@"
    wait_for_exit "$pid" 5
    local shown
    shown=$(xdotool search --name '^Marivane$' 2>/dev/null | wc -l)
    if [ "$exit_code" = "$status" ] && [ "$(cat "$dir/out")" = "$out" ] && [ "$(cat "$dir/err")" = "$err" ] \
        && [ "$shown" = 0 ] && [ ! -e "$dir/sound.raw" ] && [ -z "$(ls -A "$dir/tmp")" ]; then
        pass "marivane $*: exit $status, nothing shown or played"
    else
        fail "marivane $*: exit $exit_code, $shown windows, stdout [$(head -c 200 "$dir/out")]," \
            "stderr [$(head -c 200 "$dir/err")], sound file: $([ -e "$dir/sound.raw" ] && echo yes || echo no)," \
            "temporary files: $(ls -A "$dir/tmp" | wc -l)"
    fi
}
usage="usage: marivane [--window] [--mute] [--display N] | (--window-id ID | -root) [--sound] | --list-displays | --help | --version"
check_answer version 0 "marivane $(sed -n 's/^project(marivane VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")" "" \
    --version
check_answer help 0 "$("$intro" --help)" "" --help
grep -q -- '--window' "$work/help/out" || fail "the help does not name --window"
grep -q -- '--mute' "$work/help/out" || fail "the help does not name --mute"
check_answer short_help 0 "$(cat "$work/help/out")" "" -h
check_answer help_beside 2 "" "marivane: '--help' takes no other argument; $usage" --mute --help
check_answer unknown 2 "" "marivane: unknown argument '--fullscreen'; $usage" --fullscreen
check_answer extra 2 "" "marivane: unknown argument 'now'; $usage" --window now

# Twice the picture on a large screen, in the middle, sharp.
start_intro large --window
id=$(wait_for_window 10 "$pid" "$dir/err") || fail "--window: no window appeared"
sleep 5 # past the opening, into the show
read -r x y width height <<< "$(geometry_of "$id")"
[ "$width" = 1280 ] && [ "$height" = 960 ] && pass "--window on 1920x1080: 1280x960 at $x,$y" \
    || fail "--window on 1920x1080: ${width}x$height"
read -r uneven colours <<< "$(xhelper blocks "$x" "$y" 1280 960)"
[ "$uneven" = 0 ] && [ "${colours:-0}" -gt 16 ] && pass "every pixel a 2x2 block ($colours colours)" \
    || fail "$uneven blocks of 2x2 are not one colour ($colours colours)"

# Another window takes the focus: nothing is drawn; back: the show goes on.
region="$x $y 1280 960"
"$py" "$here/x_helper.py" steal-focus > "$work/steal" 2>/dev/null < /dev/null &
thief=$!
for _ in $(seq 100); do grep -q ready "$work/steal" 2>/dev/null && break; sleep 0.05; done
sleep 0.8 # the window system reports the focus change after a moment
shot0=$(xhelper snapshot $region); sleep 1; shot1=$(xhelper snapshot $region)
[ -n "$shot0" ] && [ "$shot0" = "$shot1" ] && pass "inactive: the picture stands still" || fail "inactive: frames were drawn"
kill "$thief"; wait "$thief" 2>/dev/null
xhelper focus "$id"
sleep 0.8
shot2=$(xhelper snapshot $region); sleep 0.5; shot3=$(xhelper snapshot $region)
[ -n "$shot2" ] && [ "$shot2" != "$shot3" ] && pass "active again: the show goes on" || fail "active again: the picture still stands"

# Made wider and taller: the picture still twice its size, in the middle, black around.
xdotool windowsize "$id" 1600 1000
sleep 0.5
read -r x y width height <<< "$(geometry_of "$id")"
read -r uneven colours <<< "$(xhelper blocks $((x + 160)) $((y + 20)) 1280 960)"
left=$(xhelper colours "$x" "$y" 160 1000)
top=$(xhelper colours "$x" "$y" 1600 20)
[ "${width}x$height" = 1600x1000 ] && [ "$uneven" = 0 ] && [ "${colours:-0}" -gt 16 ] && [ "$left" = 1 ] \
    && [ "$top" = 1 ] && pass "resized to 1600x1000: the picture twice its size in the middle" \
    || fail "resized to ${width}x$height: $uneven uneven blocks, $colours colours, margins of $left and $top colours"

# Escape in the show: the farewell, then 0.
xdotool mousemove $((x + 640)) $((y + 480))
xdotool key Escape
wait_for_exit "$pid" 10
[ "$exit_code" = 0 ] && pass "Escape ends it with 0" || fail "Escape: exit code $exit_code"

# A screen where twice does not fit: the picture once.
kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null
rm -f "$work/display"
start_xvfb 1024x768
start_intro small --window
id=$(wait_for_window 10 "$pid" "$dir/err") || fail "--window on 1024x768: no window appeared"
sleep 0.5
read -r x y width height <<< "$(geometry_of "$id")"
[ "$width" = 640 ] && [ "$height" = 480 ] && pass "--window on 1024x768: 640x480 at $x,$y" \
    || fail "--window on 1024x768: ${width}x$height"
xdotool mousemove $((x + 320)) $((y + 240))
xdotool key Escape
wait_for_exit "$pid" 5
[ "$exit_code" = 0 ] && pass "Escape in the opening ends it with 0" || fail "Escape: exit code $exit_code"

finish

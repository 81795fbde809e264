#!/usr/bin/env bash
# The intro cross-built for ARM (arm64, armhf), under qemu on a virtual X server: its window shows
# the opening's frames exactly as this build's capture tool renders them, and Escape
# ends it with 0 after its farewell, leaving no file and no process behind.
#   intro_test.sh CROSS_BUILD_DIR NATIVE_CAPTURE
set -u
build=$(realpath "$1")
capture=$(realpath "$2")
source "$(dirname "$0")/../e2e/xvfb.sh"
# The opening is the same on every run; the show after it depends on the time.
opening_frames=222

"$capture" --out "$work/opening" --frames $opening_frames --start-time 1000000000 > /dev/null 2>&1 &&
    ffmpeg -loglevel error -i "$work/opening/frame_%06d.png" -f rawvideo -pix_fmt rgb24 -y "$work/opening.rgb" ||
    { fail "no reference frames"; finish; exit 1; }

start_xvfb 640x480
mkdir -p "$work/tmp"
(cd "$work" && exec env TMPDIR="$work/tmp" SDL_AUDIODRIVER=dummy "$build/emulated" "$build/marivane" 2> "$work/stderr") &
pid=$!
# qemu translates the program before it runs: its window may take a while.
if ! id=$(wait_for_window 90 "$pid" "$work/stderr"); then
    fail "no window appeared"
    finish
    exit 1
fi
xdotool windowfocus "$id" 2> /dev/null
# Shots until the show: each must be one of the opening's frames, in order. Before the
# first, the window may still be empty.
seen=() last=0 out_of_order=0
for _ in $(seq 60); do
    screen_check shot "$work/shot"
    screen_check blocks "$work/shot" 1 0 > /dev/null
    frame=$(screen_check match "$work/shot" "$work/opening.rgb")
    if [ "$frame" = 0 ]; then
        [ "$last" = 0 ] && continue || break
    fi
    [ "$frame" -lt "$last" ] && out_of_order=$((out_of_order + 1))
    [ "$frame" = "$last" ] || seen+=("$frame")
    last=$frame
done
echo "opening frames seen on the screen: ${seen[*]}"
[ "${#seen[@]}" -ge 2 ] && [ "$out_of_order" = 0 ] && pass "the screen showed ${#seen[@]} of the opening's frames, in order" \
    || fail "the screen showed opening frames ${seen[*]:-none} ($out_of_order out of order)"

pressed=$(now)
xdotool key Escape
wait_for_exit "$pid" 60
ended_after=$(echo "$(now) - $pressed" | bc)
pid=""
left=$(ls -A "$work/tmp")
[ "$exit_code" = 0 ] && [ -z "$left" ] && pass "Escape: exit 0 after $ended_after s, nothing left in its folder" \
    || fail "Escape: exit $exit_code after $ended_after s, left: $left; $(head -c 300 "$work/stderr")"
pgrep -fx "$(sed -n 's/^exec //; s/ "\$@"$//p' "$build/emulated") $build/marivane" > /dev/null &&
    fail "a process of the intro is still there" || pass "no process left"
finish

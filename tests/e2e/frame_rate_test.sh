#!/usr/bin/env bash
# The real program's frame rate under a virtual X server, whose presents do not wait
# for any refresh: over 20 s of showing, 60.0 +- 0.3 frames a second. The intro counts
# its presents when MARIVANE_PRESENT_STATS=1 asks it to; the count is checked against
# this script's own clock.
set -u
intro=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy

mkdir -p "$work/run/tmp"
cd "$work/run" || exit 1
TMPDIR="$work/run/tmp" MARIVANE_PRESENT_STATS=1 "$intro" 2>"$work/stderr" &
pid=$!
cd - >/dev/null
id=$(wait_for_window 10 "$pid" "$work/stderr") || { echo "FAIL: no window appeared"; exit 1; }
shown=$(now)
xdotool windowfocus "$id" mousemove 512 384
sleep 20
xdotool key Escape
wait_for_exit "$pid" 10
ended=$(now)
[ "$exit_code" = 0 ] && pass "exit code 0" || fail "exit code $exit_code"

stats=$(grep -o 'present stats: .*' "$work/stderr")
echo "$stats"
read -r frames seconds fps < <(echo "$stats" | awk '{print $4, $8, $10}')
if [ -z "${fps:-}" ]; then
    fail "no present stats printed"
else
    (( $(echo "$fps >= 59.7 && $fps <= 60.3" | bc) )) && pass "$fps frames a second over $seconds s" \
        || fail "$fps frames a second over $seconds s"
    # The intro's own span of presents lies within the time the window was shown.
    span=$(echo "$ended - $shown" | bc)
    (( $(echo "$seconds >= 20 && $seconds <= $span" | bc) )) && pass "presents spanned $seconds s of $span s shown" \
        || fail "presents spanned $seconds s, the window was shown $span s"
    wall_fps=$(echo "scale=3; $frames / $span" | bc)
    (( $(echo "$wall_fps >= 58.5 && $wall_fps <= 60.3" | bc) )) && pass "$frames frames in $span s of wall time" \
        || fail "$frames frames in $span s of wall time"
fi

finish

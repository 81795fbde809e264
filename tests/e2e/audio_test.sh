#!/usr/bin/env bash
# The real program's sound under a virtual X server: SDL's file-writing audio driver
# records what would be heard. Silent through the opening, loud in the show, fading
# to silence over the farewell; and with no audio device the same show in silence.
set -u
intro=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
start_xvfb 800x600

# RMS of the 16-bit stereo recording in windows of a quarter second, one per line.
levels() {
    python3 - "$1" <<'PY'
import sys, array, math
data = array.array('h', open(sys.argv[1], 'rb').read())
window = 44100 // 4 * 2
for start in range(0, len(data) - window + 1, window):
    chunk = data[start:start + window]
    print(round(math.sqrt(sum(v * v for v in chunk) / len(chunk)), 1))
PY
}

mkdir -p "$work/disk"
cd "$work/disk" || exit 1
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk/sound.raw" "$intro" 2>/dev/null &
pid=$!
wait_for_window 10 >/dev/null || fail "no window"
sleep 7   # the opening takes about 3.7 seconds, then the show plays
xdotool mousemove 300 200 click 1
wait_for_exit "$pid" 10
[ "$exit_code" = 0 ] && pass "ended with 0 after the farewell" || fail "exit code $exit_code"
mapfile -t rms < <(levels "$work/disk/sound.raw")
count=${#rms[@]}
echo "quarter-second levels: ${rms[*]}"
if [ "$count" -lt 24 ]; then
    fail "only $count quarter seconds recorded"
else
    # The opening: the first three seconds of output are silence.
    opening=$(printf '%s\n' "${rms[@]:0:12}" | sort -g | tail -n1)
    (( $(echo "$opening == 0" | bc) )) && pass "silent through the opening" || fail "sound in the opening: $opening"
    show=$(printf '%s\n' "${rms[@]:18:8}" | sort -g | tail -n1)
    (( $(echo "$show > 500" | bc) )) && pass "the show is loud (rms $show)" || fail "the show is too quiet: $show"
    last=${rms[$((count - 1))]}
    (( $(echo "$last < $show / 5" | bc) )) && pass "faded to $last at the end" || fail "no fade: last $last, show $show"
fi

mkdir -p "$work/none"
cd "$work/none" || exit 1
SDL_AUDIODRIVER=no-such-driver "$intro" 2>"$work/none.err" &
pid=$!
wait_for_window 10 >/dev/null || fail "no window without audio"
sleep 4.5
xdotool mousemove 300 200 click 1
wait_for_exit "$pid" 10
[ "$exit_code" = 0 ] && pass "no audio device: the show runs and ends with 0" || fail "no audio: exit code $exit_code"

echo "$failures failed"
[ "$failures" = 0 ]

#!/usr/bin/env bash
# The real program's sound under a virtual X server: SDL's file-writing audio driver
# records what would be heard. Silent through the opening; in the show the capture
# tool's music sample for sample; fading to silence over the farewell, measured
# against the same music unfaded (the tune's own loudness changes a lot); and with no
# audio device the same show in silence.
#   audio_test.sh MARIVANE MARIVANE_CAPTURE
set -u
intro=$(realpath "$1")
capture=$(realpath "$2")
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

# Both recordings from their first sound: how many whole quarter seconds are equal
# sample for sample, then the recording's RMS over the reference's, quarter by quarter.
compare_with_reference() { # raw recording, reference WAV
    python3 - "$1" "$2" <<'PY'
import sys, array, math
recorded = array.array('h', open(sys.argv[1], 'rb').read())
reference = array.array('h', open(sys.argv[2], 'rb').read()[44:])
def from_first_sound(data):
    start = next((i for i, v in enumerate(data) if v), len(data))
    return data[start - start % 2:]
recorded, reference = from_first_sound(recorded), from_first_sound(reference)
window = 44100 // 4 * 2
identical, equal_so_far, ratios = 0, True, []
for start in range(0, min(len(recorded), len(reference)) - window + 1, window):
    a, b = recorded[start:start + window], reference[start:start + window]
    equal_so_far = equal_so_far and a == b
    identical += equal_so_far
    rms_b = math.sqrt(sum(v * v for v in b) / window)
    ratios.append(math.sqrt(sum(v * v for v in a) / window) / rms_b if rms_b else 1.0)
print(identical, " ".join("%.3f" % r for r in ratios))
PY
}

mkdir -p "$work/disk"
cd "$work/disk" || exit 1
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk/sound.raw" "$intro" 2>/dev/null &
pid=$!
wait_for_window 10 "$pid" >/dev/null || fail "no window"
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
fi

# The same music from the capture tool, never faded; both from the first sound on.
"$capture" --video /dev/null --frames 1500 --audio "$work/reference.wav" > /dev/null 2>&1 \
    || fail "the capture tool made no reference"
read -r identical ratios < <(compare_with_reference "$work/disk/sound.raw" "$work/reference.wav")
echo "against the unfaded music, quarter by quarter: $ratios"
(( identical >= 8 )) && pass "the show's first $identical quarter seconds are the capture tool's, sample for sample" \
    || fail "only $identical quarter seconds equal the capture tool's music"
read -r -a ratio <<< "$ratios"
last=${ratio[-1]:-1}
falling=1
for ((i = ${#ratio[@]} - 4; i < ${#ratio[@]} - 1; i++)); do
    (( i >= 0 )) && (( $(echo "${ratio[i + 1]} < ${ratio[i]}" | bc) )) || falling=0
done
(( falling )) && (( $(echo "$last < 0.25" | bc) )) && pass "faded to $last of the music at the end" \
    || fail "no fade to silence: ratios at the end ${ratio[*]: -4}"

mkdir -p "$work/none"
cd "$work/none" || exit 1
SDL_AUDIODRIVER=no-such-driver "$intro" 2>"$work/none.err" &
pid=$!
wait_for_window 10 "$pid" "$work/none.err" >/dev/null || fail "no window without audio"
sleep 4.5
xdotool mousemove 300 200 click 1
wait_for_exit "$pid" 10
[ "$exit_code" = 0 ] && pass "no audio device: the show runs and ends with 0" || fail "no audio: exit code $exit_code"

finish

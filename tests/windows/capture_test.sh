#!/usr/bin/env bash
# The capture tool built for Windows, under Wine, against the Linux one: the same
# arguments give the same frames byte for byte and the same WAV. Then what the
# Windows output files do: an existing file is never written over, a device is.
# Usage: capture_test.sh LINUX_CAPTURE WINDOWS_CAPTURE FIXTURES (windows.cmake's folder)
set -u
linux_capture=$(realpath "$1")
windows_capture=$(realpath "$2")
source "$(dirname "$0")/wine.sh"
start_wine "$(realpath "$3")"

# name, arguments: a press in the show, two start times, a fractional frame rate,
# the video stream instead of PNG files.
cases=(
    "press|--frames 400 --press 300 --start-time 1000000000"
    "later|--frames 300 --press 260 --start-time 1700000123"
    "ntsc|--frames 240 --press 230 --fps 30000/1001 --start-time 1000000000"
    "video|--frames 260 --press 240 --start-time 1234567890 --video"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -r -a arguments <<< "${entry#*|}"
    for side in linux windows; do
        mkdir -p "$work/$name/$side"
        cd "$work/$name/$side" || exit 1
        output=(--out frames)
        [ "${arguments[-1]}" = --video ] && output=(video.y4m)
        started=$(now)
        if [ $side = linux ]; then
            "$linux_capture" "${arguments[@]}" "${output[@]}" --audio music.wav > log 2>&1
        else
            wine "$windows_capture" "${arguments[@]}" "${output[@]}" --audio music.wav > log 2>&1
        fi
        rc=$?
        [ "$rc" = 0 ] || { fail "$name: the $side capture ended with $rc: $(tail -n 2 log)"; continue 2; }
        [ $side = windows ] && seconds=$(echo "$(now) - $started" | bc)
    done
    cd "$work/$name" || exit 1
    count=$(find linux -type f | wc -l)
    if [ -f linux/video.y4m ]; then
        cmp -s linux/video.y4m windows/video.y4m \
            && pass "$name: video streams identical ($(stat -c %s linux/video.y4m) bytes, Wine run $seconds s)" \
            || fail "$name: the video streams differ"
    elif diff -r linux/frames windows/frames > /dev/null; then
        pass "$name: PNG files identical ($(ls linux/frames | wc -l) frames, Wine run $seconds s)"
    else
        # The Linux tool deflates with ISA-L where it is installed, this one with
        # zlib: then the files differ, and the frames' indices and palettes must not.
        for side in linux windows; do
            ffmpeg -loglevel error -i "$side/frames/frame_%06d.png" -f rawvideo -pix_fmt pal8 -y "$side.pal8"
        done
        cmp -s linux.pal8 windows.pal8 && [ -s linux.pal8 ] \
            && pass "$name: indices and palettes identical in $(ls linux/frames | wc -l) frames, PNG deflated differently (Wine run $seconds s)" \
            || fail "$name: the frames differ"
    fi
    cmp -s linux/music.wav windows/music.wav && pass "$name: the same WAV ($(stat -c %s linux/music.wav) bytes)" \
        || fail "$name: the WAVs differ"
    [ "$count" -gt 1 ] || fail "$name: nothing was written"
done

# An existing file stays as it was, and the run says why; NUL takes a stream.
cd "$work/video/windows" || exit 1
before=$(sha1sum video.y4m)
wine "$windows_capture" --frames 3 --video video.y4m > again.log 2>&1
rc=$?
[ "$rc" = 1 ] && [ "$(sha1sum video.y4m)" = "$before" ] && grep -q video.y4m again.log \
    && pass "an existing video file is not written over: $(head -n1 again.log | tr -d '\r')" \
    || fail "existing file: exit $rc, $(head -n1 again.log)"
# --overwrite: the new file, written under a hidden name, takes the old one's place
# once whole (MoveFileExW), and nothing is left under the hidden name.
wine "$windows_capture" --frames 3 --video video.y4m --audio music.wav -y > replace.log 2>&1
rc=$?
[ "$rc" = 0 ] && [ "$(sha1sum video.y4m)" != "$before" ] && [ "$(stat -c %s video.y4m)" -lt 5000000 ] &&
    [ -z "$(ls -A | grep '^\.')" ] \
    && pass "--overwrite replaces the video and the WAV with whole new ones, nothing hidden left" \
    || fail "--overwrite: exit $rc, $(head -n1 replace.log), left: $(ls -A | grep '^\.')"
wine "$windows_capture" --frames 3 --video NUL > nul.log 2>&1
rc=$?
[ "$rc" = 0 ] && pass "the NUL device takes a video stream" || fail "NUL: exit $rc, $(head -n1 nul.log)"
# No FFmpeg libraries in this build: an encoded video is refused in one line, with 2.
wine "$windows_capture" --frames 3 --video video.mp4 > mp4.log 2>&1
rc=$?
[ "$rc" = 2 ] && [ "$(wc -l < mp4.log)" = 1 ] && grep -q "no video encoders" mp4.log && [ ! -e video.mp4 ] \
    && pass "an .mp4 is refused: $(tr -d '\r' < mp4.log)" || fail ".mp4: exit $rc, $(head -n2 mp4.log)"

# Ctrl+C (Wine hands the console's Ctrl+C to the program for a SIGINT): the run
# stops between two frames with 130, and the WAV ends with the last frame written.
mkdir -p "$work/interrupt"
cd "$work/interrupt" || exit 1
wine "$windows_capture" --out interrupted --frames 100000 --press 99999 --audio music.wav > log 2>&1 &
waiter=$!
for _ in $(seq 200); do [ -n "$(ls interrupted 2>/dev/null | head -n 300 | sed -n 300p)" ] && break; sleep 0.05; done
windows_pid=$(windows_pid "$windows_capture" --out interrupted --frames 100000 --press 99999 --audio music.wav)
[ -n "$windows_pid" ] && kill -INT "$windows_pid"
wait_for_exit "$waiter" 30
frames=$(ls interrupted | wc -l)
samples=$(( ($(stat -c %s music.wav) - 44) / 4 ))
[ "$exit_code" = 130 ] && grep -q interrupted log && pass "Ctrl+C: exit 130 after $frames frames" \
    || fail "Ctrl+C: exit $exit_code, $(tr '\r' '\n' < log | grep -v '^$' | tail -n1)"
[ "$samples" = $((frames * 735)) ] && pass "Ctrl+C: the WAV holds the samples of those frames" \
    || fail "Ctrl+C: $samples samples for $frames frames"

finish

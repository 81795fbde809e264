#!/usr/bin/env bash
# The capture tool cross-built for another architecture (./build-linux-cross), under
# qemu, against this build's: the same arguments give the same frames (indices and
# palettes, or the scaled RGB pictures, or the video stream) and the same WAV, byte
# for byte. On s390x, which is big-endian, that shows the files are written in their
# own byte order, not the machine's.
#   capture_test.sh ARCH NATIVE_CAPTURE CROSS_BUILD_DIR
set -u
arch=$1
native=$(realpath "$2")
build=$(realpath "$3")
source "$(dirname "$0")/../e2e/xvfb.sh"

# name, arguments: a whole run with a press (it ends after the farewell), a
# fractional frame rate as one video stream, and frames of the show enlarged into RGB
# pictures. A fixed start time, as the show's choices depend on it.
cases=(
    "press|--press 300 --start-time 1000000000 --out frames"
    "ntsc|--fps 60000/1001 --frames 300 --press 230 --start-time 1700000123 --video -"
    "size|--size 1080p --from 300f --duration 30f --start-time 1234567890 --out frames"
)
# What a run wrote, as one checksum each: the video stream, or the frames decoded
# (pal8: the indices with each frame's palette; rgb24 for RGB frames).
digest_frames() { # folder
    local format=pal8
    file "$1/frame_000001.png" | grep -q RGB, && format=rgb24
    ffmpeg -loglevel error -i "$1/frame_%06d.png" -f rawvideo -pix_fmt "$format" - | sha256sum | cut -d' ' -f1
}
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -r -a arguments <<< "${entry#*|}"
    for side in native "$arch"; do
        mkdir -p "$work/$name/$side"
        cd "$work/$name/$side" || exit 1
        run=("$native")
        [ "$side" = native ] || run=("$build/emulated" "$build/marivane-capture")
        if [ "${arguments[-1]}" = - ]; then
            "${run[@]}" "${arguments[@]}" --audio music.wav 2> log | sha256sum | cut -d' ' -f1 > stream
            rc=${PIPESTATUS[0]}
        else
            "${run[@]}" "${arguments[@]}" --audio music.wav > log 2>&1
            rc=$?
        fi
        [ "$rc" = 0 ] || { fail "$name: the $side capture ended with $rc: $(tail -n 2 log)"; continue 2; }
        [ -d frames ] && digest_frames frames > stream
    done
    cd "$work/$name" || exit 1
    frames=$(grep -o 'wrote [0-9]* frames' native/log)
    [ -n "$frames" ] && [ "$frames" = "$(grep -o 'wrote [0-9]* frames' "$arch/log")" ] ||
        { fail "$name: native $frames, $arch $(grep -o 'wrote [0-9]* frames' "$arch/log")"; continue; }
    cmp -s native/stream "$arch/stream" && pass "$name: the same frames on $arch ($frames)" \
        || fail "$name: the frames differ on $arch ($frames)"
    cmp -s native/music.wav "$arch/music.wav" && pass "$name: the same WAV on $arch ($(stat -c %s native/music.wav) bytes)" \
        || fail "$name: the WAVs differ on $arch"
done
finish

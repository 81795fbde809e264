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

# name|output option|its name|WAV|arguments: a press in the show, two start times, a
# fractional frame rate, the video stream instead of PNG files, and names beyond the
# ANSI code page (as LANG=C.UTF-8 gives them to Wine), which the summary names right.
cases=(
    "press|--out|frames|music.wav|--frames 400 --press 300 --start-time 1000000000"
    "later|--out|frames|music.wav|--frames 300 --press 260 --start-time 1700000123"
    "ntsc|--out|frames|music.wav|--frames 240 --press 230 --fps 30000/1001 --start-time 1000000000"
    "video|--video|video.y4m|music.wav|--frames 260 --press 240 --start-time 1234567890"
    "names|--out|fr_ñandú_日本|música_日本.wav|--frames 60 --press 50 --start-time 1000000000"
    "stream names|--video|vidéo_日本.y4m|son 日本.wav|--frames 60 --press 50 --start-time 1000000000"
    "sharp|--video|video.y4m|music.wav|--frames 40 --press 30 --size 1080x1920 --fit sharp --start-time 1000000000"
)
export LANG=C.UTF-8
for entry in "${cases[@]}"; do
    IFS='|' read -r name option out audio rest <<< "$entry"
    read -r -a arguments <<< "$rest"
    for side in linux windows; do
        mkdir -p "$work/$name/$side"
        cd "$work/$name/$side" || exit 1
        started=$(now)
        if [ $side = linux ]; then
            "$linux_capture" "${arguments[@]}" "$option" "$out" --audio "$audio" > log 2>&1
        else
            wine "$windows_capture" "${arguments[@]}" "$option" "$out" --audio "$audio" > log 2>&1
        fi
        rc=$?
        [ "$rc" = 0 ] || { fail "$name: the $side capture ended with $rc: $(tail -n 2 log)"; continue 2; }
        [ $side = windows ] && seconds=$(echo "$(now) - $started" | bc)
    done
    cd "$work/$name" || exit 1
    count=$(find linux -type f | wc -l)
    if [ "$option" = --video ]; then
        cmp -s "linux/$out" "windows/$out" \
            && pass "$name: video streams identical ($(stat -c %s "linux/$out") bytes, Wine run $seconds s)" \
            || fail "$name: the video streams differ"
    else
        # Both deflate with the same libpng and zlib: the same bytes.
        diff -r "linux/$out" "windows/$out" > /dev/null \
            && pass "$name: PNG files identical ($(ls "linux/$out" | wc -l) frames, Wine run $seconds s)" \
            || fail "$name: the PNG files differ"
    fi
    cmp -s "linux/$audio" "windows/$audio" && pass "$name: the same WAV ($(stat -c %s "linux/$audio") bytes)" \
        || fail "$name: the WAVs differ"
    [ "$count" -gt 1 ] || fail "$name: nothing was written"
    summary=$(tr -d '\r' < windows/log | head -n 1)
    [[ "$summary" == "marivane-capture: wrote "*" to $out in "* ]] || fail "$name: the summary reads: $summary"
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
# Its help names only what it writes: the y4m stream, not the encoded videos.
wine "$windows_capture" --help > help.log 2>&1
rc=$?
[ "$rc" = 0 ] && grep -q 'YUV4MPEG2' help.log && ! grep -qiE 'mp4|webm|mkv' help.log \
    && pass "--help names no .mp4, .webm or .mkv" \
    || fail "--help: exit $rc, $(grep -iE 'mp4|webm|mkv' help.log | head -n1)"
# Nor a FLAC.
wine "$windows_capture" --frames 3 --audio music.flac > flac.log 2>&1
rc=$?
[ "$rc" = 2 ] && [ "$(wc -l < flac.log)" = 1 ] && grep -q "no audio encoders" flac.log && [ ! -e music.flac ] \
    && pass "a .flac is refused: $(tr -d '\r' < flac.log)" || fail ".flac: exit $rc, $(head -n2 flac.log)"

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

# At a console (Wine's on a terminal of its own, from script): the names show as
# they are, not in the console's OEM code page. Wine draws the console with cursor
# movements, a space among them, so only the name is looked for.
mkdir -p "$work/console"
cd "$work/console" || exit 1
script -qec "wine '$windows_capture' --frames 3 --out fr_ñandú_日本" /dev/null < /dev/null > console.log 2>&1
rc=$?
shown=$(sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' console.log | tr -d '\r' | head -n 1)
[ "$rc" = 0 ] && [[ "$shown" == *"fr_ñandú_日本"* ]] && pass "at a console the summary shows the name: $shown" \
    || fail "at a console: exit $rc, $shown"

# No temporary folder (TEMP and TMP name one that is not there; Wine takes them from
# the user's environment in the registry): the music is silent, one line says why in
# the Linux tool's words for a missing TMPDIR, and the exit status is that tool's.
mkdir -p "$work/no-temp/linux" "$work/no-temp/windows"
cd "$work/no-temp/linux" || exit 1
TMPDIR=/nowhere "$linux_capture" --frames 3 --out fr --audio t.wav > out.log 2> err.log
linux_rc=$?
for variable in TEMP TMP; do
    wine reg add 'HKCU\Environment' /v $variable /t REG_SZ /d 'C:\nowhere' /f > /dev/null 2>&1
done
cd "$work/no-temp/windows" || exit 1
wine "$windows_capture" --frames 3 --out fr --audio t.wav > out.log 2> err.log
rc=$?
# The one line about it, before the summary both write on standard error.
said=$(tr -d '\r' < err.log | head -n 1)
linux_said=$(head -n 1 ../linux/err.log)
[ "$rc" = "$linux_rc" ] && [ "$said" = "$linux_said" ] && [ "$(grep -c 'temporary' err.log)" = 1 ] \
    && pass "no temporary folder: exit $rc, $said" \
    || fail "no temporary folder: exit $rc (Linux $linux_rc), said '$said' (Linux '$linux_said')"

finish

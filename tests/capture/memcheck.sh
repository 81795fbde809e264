#!/usr/bin/env bash
# valgrind's memcheck over a 500-frame capture (the opening, the show, and a farewell
# from frame 400, with the music mixed): no memory errors and no block definitely lost.
#   memcheck.sh MARIVANE_CAPTURE     the capture tool of a build without sanitizers
# Exit 77 (a skip for ctest) when valgrind is not installed.
set -uo pipefail
[ $# = 1 ] || { echo "usage: $0 MARIVANE_CAPTURE" >&2; exit 2; }
capture=$1
[ -x "$capture" ] || { echo "memcheck: no $capture; build the target marivane-capture first" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "memcheck: valgrind is not installed"; exit 77; }

out=$(mktemp -d /tmp/marivane-memcheck-XXXXXX)
trap 'rm -rf "$out"' EXIT

valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --track-origins=yes --log-file="$out/valgrind.log" \
    "$capture" --out "$out/frames" --frames 500 --press 400 --start-time 1000000000 \
    --audio "$out/music.wav" > "$out/capture.log" 2>&1
rc=$?

frames=$(find "$out/frames" -name 'frame_*' 2>/dev/null | wc -l)
errors=$(grep -Eo 'ERROR SUMMARY: [0-9]+ errors' "$out/valgrind.log" | grep -Eo '[0-9]+' | head -n1)
lost=$(grep -Eo 'definitely lost: [0-9,]+ bytes' "$out/valgrind.log" | grep -Eo '[0-9,]+' | head -n1)
echo "memcheck: $frames frames captured, ${errors:-?} errors, ${lost:-0} bytes definitely lost (exit $rc)"
if [ "$rc" != 0 ] || [ "${errors:-1}" != 0 ] || [ "$frames" -lt 500 ]; then
    cat "$out/capture.log"
    grep -v '^==[0-9]*== *$' "$out/valgrind.log" | tail -n 80
    exit 1
fi

#!/usr/bin/env bash
# Writes a still of the show, the same picture every time: frame 600 (ten seconds in,
# with the fish, the bubbles, the logo, the scroller and the writer's title) as the
# capture tool renders it, a 640x480 PNG with the show's 256 colours.
#   scripts/screenshot.sh [OUTPUT.png]   (default doc/screenshot.png)
# It takes the optimised capture tool of ./run's build folder (`cmake --preset intro`
# and `cmake --build --preset intro`), or the one CAPTURE names.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-doc/screenshot.png}
capture=${CAPTURE:-build/marivane-capture}
frame=600
# The clock the show starts from decides where the fish and bubbles are; fixed, it
# makes the same frame (2026-01-01 00:00 UTC).
start_time=1767225600
[ -x "$capture" ] || {
    echo "screenshot.sh: no $capture: build it with cmake --preset intro && cmake --build --preset intro" >&2
    exit 1
}
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$capture" --out "$frames" --frames "$frame" --start-time "$start_time" > /dev/null
mkdir -p "$(dirname "$output")"
cp "$frames/$(printf 'frame_%06d.png' "$frame")" "$output"
echo "screenshot.sh: wrote $output (frame $frame)"

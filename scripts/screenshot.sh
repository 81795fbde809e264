#!/usr/bin/env bash
# The README's still of the show: frame 1200 of a capture from a fixed start time
# (the logo, the dedication, the rings, fish, bubbles and the scroller), as the
# capture tool writes it: 640x480, 8-bit indexed, about 20 KB.
#   scripts/screenshot.sh [CAPTURE_TOOL [OUT.png]]
#   (defaults: build/marivane-capture, doc/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/marivane-capture}
out=${2:-doc/screenshot.png}
frame=1200
[ -x "$tool" ] || { echo "screenshot.sh: no capture tool at $tool (./run builds it)" >&2; exit 1; }
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$tool" --start-time 1000000000 --frames "$frame" --out "$frames" > /dev/null
cp "$frames/frame_$(printf %06d "$frame").png" "$out"
echo "screenshot.sh: wrote $out ($(wc -c < "$out") bytes)"

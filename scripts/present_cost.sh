#!/usr/bin/env bash
# What showing the intro costs on a virtual X server: the share of a core over 20 s
# of the show, resident memory, threads, and the time from start to the first frame.
# Usage: scripts/present_cost.sh path/to/marivane [depth 24|16] [WIDTHxHEIGHT]
set -u
intro=$(realpath "$1")
depth=${2:-24}
size=${3:-1280x1024}
work=$(mktemp -d /tmp/marivane-cost-XXXXXX)
Xvfb -displayfd 3 -screen 0 "${size}x${depth}" -br -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
intro_pid=""
trap 'kill $intro_pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
cd "$work" || exit 1
# The first frame: the middle of the (black-rooted) screen shows something other than
# black. One watcher, connected before the intro starts, looks every 2 ms and prints
# the time it saw it.
/usr/bin/python3 - > "$work/first" 2>/dev/null <<'PY' &
import time
from Xlib import X, display
d = display.Display()
w, h = d.screen().width_in_pixels, d.screen().height_in_pixels
deadline = time.time() + 10
while time.time() < deadline:
    image = d.screen().root.get_image(w // 2 - 8, h // 2 - 8, 16, 16, X.ZPixmap, 0xFFFFFFFF)
    if any(image.data):
        print("%.6f" % time.time())
        break
    time.sleep(0.002)
PY
watcher=$!
sleep 0.5 # the watcher connected
started=$(date +%s.%N)
SDL_AUDIODRIVER=dummy TMPDIR="$work" "$intro" 2>"$work/stderr" &
intro_pid=$!
wait "$watcher"
first=$(cat "$work/first")
[ -n "$first" ] && echo "first frame after $(echo "$first - $started" | bc) s" || echo "no first frame seen"
sleep 4 # into the show proper
before=$(awk '{ print $14 + $15 }' "/proc/$intro_pid/stat")
sleep 20
after=$(awk '{ print $14 + $15 }' "/proc/$intro_pid/stat")
ticks=$(getconf CLK_TCK)
echo "cpu $(echo "scale=1; 100 * ($after - $before) / $ticks / 20" | bc) % of a core (${size}x${depth})"
grep -E 'VmRSS|Threads' "/proc/$intro_pid/status" | tr -s '\t ' ' '
cat "$work/stderr"

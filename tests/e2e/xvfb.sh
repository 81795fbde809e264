# Shared by the end-to-end checks: a private virtual X server and small assertions.
# Usage: source it, then `start_xvfb WIDTHxHEIGHT`.

work=$(mktemp -d /tmp/marivane-e2e-XXXXXX)
failures=0
passes=0
xvfb_pid=""

cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null # the program under test, where one runs
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    pkill -f "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

pass() {
    echo "ok: $*"
    passes=$((passes + 1))
}

# The last line of a check: its counts, and its status (a check that checked nothing
# has not passed).
finish() {
    echo "$passes passed, $failures failed"
    [ "$failures" = 0 ] && [ "$passes" -gt 0 ]
}

# -noreset: by default the server resets when its last client leaves, and closes a
# connection still being set up then, which a desktop never does (its window manager
# and panels stay); between two runs here the last client may be a short xdotool.
start_xvfb() { # WIDTHxHEIGHT[, depth (24)]
    Xvfb -displayfd 3 -screen 0 "$1x${2:-24}" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}

# The system's python, whose Xlib module the checks use.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

# What the screen shows, through screen_check.py (shot, palette, blocks, match, ...).
screen_check() {
    "$py" "$(dirname "${BASH_SOURCE[0]}")/screen_check.py" "$@"
}

# A private server in place of the one before.
restart_xvfb() { # WIDTHxHEIGHT[, depth]
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -f "$work/display"
    start_xvfb "$@"
}

# Waits up to $2 seconds for the first sample that is not silence in file $1.
wait_for_sound() {
    "$py" - "$1" "$2" <<'PY'
import array, os, sys, time
path, deadline = sys.argv[1], time.time() + float(sys.argv[2])
offset = 0
while time.time() < deadline:
    size = os.path.getsize(path) if os.path.exists(path) else 0
    if size - offset >= 2:
        with open(path, "rb") as f:
            f.seek(offset)
            data = f.read((size - offset) // 2 * 2)
        offset += len(data)
        if any(array.array("h", data)):
            sys.exit(0)
    time.sleep(0.02)
sys.exit(1)
PY
}

# Seconds since 1970 with fractions.
now() {
    date +%s.%N
}

# The window id of the intro once it is mapped, or nothing after $1 seconds; then, given
# the intro's process id and its standard error file, what it was doing (on stderr).
wait_for_window() { # seconds[, pid, standard error file]
    local deadline
    deadline=$(echo "$(now) + $1" | bc)
    while (( $(echo "$(now) < $deadline" | bc) )); do
        local id
        id=$(xdotool search --onlyvisible --name '^Marivane$' 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.02
    done
    [ -n "${2:-}" ] && describe_no_window "$2" "${3:-}" >&2
    return 1
}

# What an intro whose window did not come was doing: its state, where each of its
# threads waits (with their stacks where gdb is there), what it said, and the windows
# the server has.
describe_no_window() { # pid, standard error file
    echo "  the intro: $(ps -o stat=,etimes=,wchan:24= -p "$1" 2>/dev/null || echo gone)"
    local task
    for task in /proc/"$1"/task/*; do
        [ -r "$task/comm" ] || continue
        echo "    thread $(cat "$task/comm"): $(cat "$task/wchan" 2>/dev/null), system call $(cut -d' ' -f1 "$task/syscall" 2>/dev/null)"
    done
    if [ -d "/proc/$1" ] && command -v gdb > /dev/null; then
        timeout 30 gdb -p "$1" -batch -ex "thread apply all bt 15" 2>/dev/null | grep -E '^(Thread|#)' | head -n 80 | sed 's/^/    /'
    fi
    [ -n "$2" ] && echo "  its standard error: $(head -c 500 "$2" 2>/dev/null)"
    echo "  windows:$(xdotool search --name . 2>/dev/null | while read -r w; do printf ' "%s"' "$(xdotool getwindowname "$w" 2>/dev/null)"; done)"
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end and sets
# exit_code to its exit code, or 255 when it had to be killed.
wait_for_exit() {
    local deadline
    deadline=$(echo "$(now) + $2" | bc)
    while kill -0 "$1" 2>/dev/null && [ -z "$(ps -o stat= -p "$1" | grep Z)" ]; do
        if ! (( $(echo "$(now) < $deadline" | bc) )); then
            kill -9 "$1" 2>/dev/null
            wait "$1" 2>/dev/null
            exit_code=255
            return
        fi
        sleep 0.01
    done
    wait "$1"
    exit_code=$?
}

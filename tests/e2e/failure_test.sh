#!/usr/bin/env bash
# The real program under a virtual X server, ended every way in every phase, switched
# away from and back to, and started where something it needs is missing or broken.
# Whatever happens it ends with 0, its temporary folder is empty afterwards, and the
# follow-on program is started when one is there.
#
# The phase is read from the sound: SDL's disk driver records what would be heard,
# silence through the opening and the music from the first frame of the show on.
#
# Each case is a ctest test of its own (cases.sh): failure_test.sh MARIVANE [CASE].
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

set_up() { # the intro
    intro=$(realpath "$1")
    start_xvfb 1024x768
    # A desktop session's runtime folder, as a login gives one: without it, the sound
    # library's client makes its own folder in TMPDIR, which is the intro's to keep empty.
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Only what this script started, by id; then the folders (one may have been made read-only).
helpers=()
pid=""
cleanup() {
    for p in "${helpers[@]}" $pid $xvfb_pid; do kill "$p" 2>/dev/null; done
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}

xhelper() {
    "$py" "$here/x_helper.py" "$@"
}

# Our own window, holding the input focus until it is ended by its id. Started as the
# python process itself, with no output of ours open, so that nothing waits for it.
steal_focus() { # file for its "ready" line
    "$py" "$here/x_helper.py" steal-focus > "$1" 2>/dev/null < /dev/null &
    helpers+=($!)
    for _ in $(seq 100); do grep -q ready "$1" 2>/dev/null && break; sleep 0.05; done
}

end_helpers() {
    for h in "${helpers[@]}"; do kill "$h" 2>/dev/null; wait "$h" 2>/dev/null; done
    helpers=()
}

# A fade lasts 128 frames, at least 2.13 s at no more than 60 frames a second.
fade_at_least=1.9
at_once=1.5

elapsed() { # since $1
    echo "$(now) - $1" | bc
}

# holds A OP B: a comparison of two decimal numbers.
holds() {
    (( $(echo "$1 $2 $3" | bc) ))
}

# The intro in a folder of its own, with its temporary folder and sound file inside;
# extra VAR=VALUE words go to its environment, and env's options in env_options
# (such as -u DISPLAY) come before all of them. Sets dir, sound and pid.
env_options=()
start_intro() {
    local name=$1
    shift
    dir="$work/$name"
    mkdir -p "$dir/tmp"
    sound="$dir/sound.raw"
    (cd "$dir" && exec env "${env_options[@]}" TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$sound" "$@" "$intro" 2>"$dir/stderr") &
    pid=$!
}

# A follow-on that records its argument count, its process id, what the intro left in
# its temporary folder and whether the intro's window is still shown.
make_follow_on() {
    cat > "$1/horaXXXX.exe" <<'SCRIPT'
#!/bin/sh
left=$(ls -A "$TMPDIR" 2>/dev/null | wc -l)
windows=$(xdotool search --onlyvisible --name '^Marivane$' 2>/dev/null | wc -l)
echo "$# $$ $left $windows" > started
SCRIPT
    chmod +x "$1/horaXXXX.exe"
}

check_follow_on() { # name, the intro's pid
    if [ ! -f "$dir/started" ]; then
        fail "$1: follow-on not started"
        return
    fi
    local count follow_pid left windows
    read -r count follow_pid left windows < "$dir/started"
    [ "$count" = 0 ] && [ "$follow_pid" = "$2" ] && [ "$left" = 0 ] && [ "$windows" = 0 ] \
        && pass "$1: follow-on replaced the intro, no arguments, nothing left, window gone" \
        || fail "$1: follow-on saw arguments=$count pid=$follow_pid (intro $2) files=$left windows=$windows"
}

check_clean_end() { # name
    [ "$exit_code" = 0 ] && pass "$1: exit code 0" || fail "$1: exit code $exit_code"
    local left
    left=$(ls -A "$dir/tmp" 2>/dev/null)
    [ -z "$left" ] && pass "$1: temporary folder empty" || fail "$1: left behind: $left"
}

# "RMS PEAK" of the 16-bit samples of file $1 from byte $2 to byte $3 (the end when
# empty); "0 0" when there is no such file.
sound_level() {
    "$py" - "$1" "$2" "${3:-}" <<'PY'
import array, math, os, sys
data = b""
if os.path.exists(sys.argv[1]):
    with open(sys.argv[1], "rb") as f:
        f.seek(int(sys.argv[2]) // 4 * 4)
        data = f.read() if not sys.argv[3] else f.read(int(sys.argv[3]) - int(sys.argv[2]))
samples = array.array("h", data[:len(data) // 2 * 2])
if not samples:
    print("0 0")
else:
    print(round(math.sqrt(sum(v * v for v in samples) / len(samples)), 1), max(abs(v) for v in samples))
PY
}

size_of() {
    stat -c %s "$1" 2>/dev/null || echo 0
}

cpu_ticks() { # user + system time of process $1, in clock ticks
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

send() { # way, window
    case $1 in
        escape) xdotool key Escape ;;
        click) xdotool mousemove 300 200 click 1 ;;
        close) xhelper close "$2" ;;
    esac
}

# Gives the window the input focus (there is no window manager to do it) with the
# pointer over it.
take_window() { # name; sets id
    id=$(wait_for_window 20 "$pid" "$dir/stderr") || { fail "$1: no window"; return 1; }
    xdotool windowfocus "$id" mousemove 512 384
}

give_up() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# Escape, a left click or the window manager's close request in one phase.
end_in() { # phase, way
    local phase=$1 way=$2 name="$1/$2" first sent took total
    start_intro "${phase}-${way}"
    # The click and the close hand over; Escape ends without a follow-on.
    [ "$way" != escape ] && make_follow_on "$dir"
    take_window "$name" || { give_up; return; }
    case $phase in
        opening) sleep 0.3 ;;
        show | farewell)
            wait_for_sound "$sound" 20 || { fail "$name: the music never started"; give_up; return; }
            sleep 0.5 ;;
    esac
    first=$(now)
    if [ "$phase" = farewell ]; then
        send escape
        sleep 0.3
    fi
    local intro_pid=$pid
    sent=$(now)
    send "$way" "$id"
    wait_for_exit "$pid" 20
    pid=""
    took=$(elapsed "$sent")
    total=$(elapsed "$first")
    check_clean_end "$name"
    [ "$way" != escape ] && check_follow_on "$name" "$intro_pid"
    case $phase/$way in
        opening/*)
            holds "$took" "<" "$at_once" && pass "$name: closed at once ($took s)" || fail "$name: took $took s"
            local level
            level=$(sound_level "$sound" 0)
            [ "${level#* }" = 0 ] && pass "$name: nothing played" || fail "$name: sound in the opening: $level" ;;
        */close)
            holds "$took" "<" "$at_once" && pass "$name: closed at once ($took s)" || fail "$name: took $took s" ;;
        show/*)
            holds "$took" ">=" "$fade_at_least" && pass "$name: the farewell ran ($took s)" \
                || fail "$name: ended after $took s, no farewell" ;;
        farewell/*)
            holds "$total" ">=" "$fade_at_least" && pass "$name: the fade went on to its end ($total s)" \
                || fail "$name: ended after $total s" ;;
    esac
}

# Switched away in the show: nothing is drawn and almost no CPU is used, the music
# goes on; switched back: the show goes on, and Escape leads through the farewell.
inactive_show() {
    tck=$(getconf CLK_TCK)
    start_intro inactive-show
    if take_window inactive-show && wait_for_sound "$sound" 20; then
        sleep 0.5
        c0=$(cpu_ticks "$pid"); sleep 2; c1=$(cpu_ticks "$pid")
        active_cpu=$(echo "scale=1; 100 * ($c1 - $c0) / $tck / 2" | bc)
        steal_focus "$dir/steal"
        sleep 0.8 # the window system reports the focus change after a moment
        region="0 8 1024 760" # all but the corner our own window covers
        s0=$(size_of "$sound"); c0=$(cpu_ticks "$pid"); shot0=$(xhelper snapshot $region)
        sleep 3
        s1=$(size_of "$sound"); c1=$(cpu_ticks "$pid"); shot1=$(xhelper snapshot $region)
        idle_cpu=$(echo "scale=1; 100 * ($c1 - $c0) / $tck / 3" | bc)
        [ "$shot0" = "$shot1" ] && pass "inactive: the picture stands still" || fail "inactive: frames were drawn"
        holds "$idle_cpu" "<=" 10 && pass "inactive: CPU ${idle_cpu}% (${active_cpu}% while active)" \
            || fail "inactive: CPU ${idle_cpu}% (${active_cpu}% while active)"
        grown=$((s1 - s0))
        level=$(sound_level "$sound" "$s0" "$s1")
        [ "$grown" -ge $((44100 * 4 * 2)) ] && holds "${level% *}" ">" 300 \
            && pass "inactive: the music plays on ($grown bytes, rms ${level% *})" \
            || fail "inactive: $grown bytes of sound at rms ${level% *}"
        xhelper focus "$id"
        sleep 0.8
        shot2=$(xhelper snapshot $region); sleep 0.5; shot3=$(xhelper snapshot $region)
        [ "$shot2" != "$shot3" ] && [ "$shot2" != "$shot1" ] && pass "active again: the show goes on" \
            || fail "active again: the picture still stands"
        sent=$(now)
        send escape
        wait_for_exit "$pid" 20
        pid=""
        took=$(elapsed "$sent")
        check_clean_end inactive-show
        holds "$took" ">=" "$fade_at_least" && pass "inactive-show: then the farewell ($took s)" \
            || fail "inactive-show: ended after $took s"
    else
        fail "inactive-show: the show did not start"
        give_up
    fi
    end_helpers
}

# Switched away during the farewell: the fade stands still for as long as that lasts,
# and finishes when the window is active again.
inactive_farewell() {
    start_intro inactive-farewell
    if take_window inactive-farewell && wait_for_sound "$sound" 20; then
        send escape
        sleep 0.4
        steal_focus "$dir/steal"
        sleep 4
        kill -0 "$pid" 2>/dev/null && pass "inactive-farewell: the fade stands still" \
            || fail "inactive-farewell: ended while inactive"
        xhelper focus "$id"
        back=$(now)
        wait_for_exit "$pid" 20
        pid=""
        took=$(elapsed "$back")
        check_clean_end inactive-farewell
        holds "$took" ">" 0.5 && holds "$took" "<" 5 && pass "inactive-farewell: the rest of the fade took $took s" \
            || fail "inactive-farewell: the fade took $took s after the return"
    else
        fail "inactive-farewell: the show did not start"
        give_up
    fi
    end_helpers
}

# Starts that end before any window: exit 0 and no temporary file.
no_window() { # name, env arguments...
    local name=$1
    shift
    start_intro "$name" "$@"
    env_options=()
    wait_for_exit "$pid" 20
    pid=""
    check_clean_end "$name"
}
no_display() {
    env_options=(-u DISPLAY -u WAYLAND_DISPLAY)
    no_window no-display
}
unreachable_display() {
    env_options=(-u WAYLAND_DISPLAY)
    no_window unreachable-display DISPLAY=:1023
}

# Runs the show until the farewell ends; sets level to the sound heard in the show.
show_and_farewell() { # name, env arguments...
    local name=$1 started
    shift
    start_intro "$name" "$@"
    take_window "$name" || { give_up; return 1; }
    # Without music the picture tells: the opening has three colours, the show many.
    local deadline
    deadline=$(echo "$(now) + 30" | bc)
    until [ "$(xhelper colours 0 0 1024 768)" -gt 16 ]; do
        holds "$(now)" ">" "$deadline" && { fail "$name: the show never came"; give_up; return 1; }
        sleep 0.1
    done
    sleep 0.5
    level=$(sound_level "$sound" 0)
    local sent
    sent=$(now)
    send escape
    wait_for_exit "$pid" 20
    pid=""
    took=$(elapsed "$sent")
    check_clean_end "$name"
    holds "$took" ">=" "$fade_at_least" && pass "$name: the show and the farewell ran ($took s)" \
        || fail "$name: ended $took s after Escape"
}

# No audio device: the show runs in silence, with at most one line about it.
no_audio() { # the SDL audio driver asked for (empty: none named)
    local audio=$1
    show_and_farewell "no-audio${audio:+-$audio}" SDL_AUDIODRIVER="$audio" && {
        lines=$(grep -ci -E "alsa|audio|sound|xdg_runtime" "$dir/stderr")
        [ "$lines" -le 1 ] && pass "no-audio${audio:+-$audio}: $lines line(s) about it" \
            || fail "no-audio${audio:+-$audio}: $lines lines: $(head -c 300 "$dir/stderr")"
    }
}

# The temporary folder is missing, or a file: no module file, a silent show.
tmpdir_missing() {
    show_and_farewell tmpdir-missing TMPDIR="$work/tmpdir-missing/none/deeper" \
        && { [ "${level#* }" = 0 ] && pass "tmpdir-missing: silent" || fail "tmpdir-missing: sound $level"; }
}
tmpdir_file() {
    mkdir -p "$work/tmpdir-file"
    : > "$work/tmpdir-file/plain"
    show_and_farewell tmpdir-file TMPDIR="$work/tmpdir-file/plain" \
        && { [ "${level#* }" = 0 ] && pass "tmpdir-file: silent" || fail "tmpdir-file: sound $level"; }
}
tmpdir_readonly() {
    if [ "$(id -u)" != 0 ]; then
        mkdir -p "$work/tmpdir-readonly/tmp"
        chmod 0555 "$work/tmpdir-readonly/tmp"
        show_and_farewell tmpdir-readonly \
            && { [ "${level#* }" = 0 ] && pass "tmpdir-readonly: silent" || fail "tmpdir-readonly: sound $level"; }
    else
        skip "a read-only temporary folder (root may write anywhere)"
    fi
}

# A follow-on that stands there but cannot be started: the ordinary end, with 0, and
# one line that names it and says why; none when there is no follow-on at all.
follow_on_broken() { # name, how to make it, the reason the line gives (empty: no line)
    local name=$1 reason=$3 said expected=""
    start_intro "$name"
    $2 "$dir/horaXXXX.exe"
    take_window "$name" || { give_up; return; }
    sleep 0.3
    send escape
    wait_for_exit "$pid" 20
    pid=""
    check_clean_end "$name"
    [ ! -e "$dir/ran" ] && pass "$name: not run" || fail "$name: it ran"
    said=$(grep -F horaXXXX "$dir/stderr")
    [ -n "$reason" ] && expected="marivane: the next program ./horaXXXX.exe cannot be started ($reason)"
    [ "$said" = "$expected" ] && pass "$name: ${reason:-no line}" || fail "$name: stderr: $(head -c 300 "$dir/stderr")"
}
as_nothing() { :; }
as_directory() { mkdir "$1"; }
not_executable() { printf '#!/bin/sh\ntouch ran\n' > "$1"; chmod 0644 "$1"; }
# Bytes that no loader takes, the same every run.
not_a_program() { head -c 256 /dev/zero | tr '\0' '\001' > "$1"; chmod 0755 "$1"; }
as_dangling_link() { ln -s "$1.gone" "$1"; }
# The shell would run it; the system does not.
script_without_interpreter() { printf 'touch ran\n' > "$1"; chmod 0755 "$1"; }
as_empty_file() { : > "$1"; chmod 0755 "$1"; }
# Opened, a pipe would wait for a writer: nothing may open it.
as_fifo() { mkfifo -m 0755 "$1"; }

# The processes that run with the case's private temporary folder in their
# environment: the intro, the failure box's processes, the follow-on.
processes_of_case() { # folder
    local p
    for p in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null < "$p/environ" | grep -qxF "TMPDIR=$1/tmp" && echo "${p#/proc/}"
    done
}

# A virtual X server of the case's own, which it may kill. Sets xdisplay and xpid.
# Given a display number it takes that one (and says it once ready), else the lowest
# free one.
private_xvfb() { # depth, folder[, display number]
    mkdir -p "$2"
    Xvfb ${3:+":$3"} -displayfd 3 -screen 0 1024x768x"$1" -nolisten tcp -noreset 3>"$2/display" >/dev/null 2>&1 &
    xpid=$!
    helpers+=($xpid)
    for _ in $(seq 100); do [ -s "$2/display" ] && break; sleep 0.05; done
    [ -s "$2/display" ] || { fail "Xvfb${3:+ :$3} did not start"; return 1; }
    xdisplay=":$(head -n1 "$2/display")"
}

# A display number for a server that is killed before the intro connects: the number
# must stay free until then, and a server started beside this check takes the lowest
# free one. So far above those, and this process's own (its id is).
own_display_number() {
    echo $((2000 + $$ % 57000))
}

# Until the failure message box is up: a process of the case's besides the intro, and
# a window of that name on screen.
wait_for_box() { # seconds
    local deadline
    deadline=$(echo "$(now) + $1" | bc)
    while holds "$(now)" "<" "$deadline"; do
        if [ -n "$(processes_of_case "$dir" | grep -vx "$pid")" ] \
            && [ -n "$(xhelper shown Marivane 2>/dev/null)" ]; then
            sleep 0.3
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Brings the intro just started to a phase; false when it never gets there.
reach() { # phase, name
    case $1 in
        pause) sleep 0.8 ;;
        opening) take_window "$2" || return 1; sleep 0.3 ;;
        show) take_window "$2" && wait_for_sound "$sound" 20 || return 1; sleep 0.3 ;;
        farewell) reach show "$2" || return 1; send escape; sleep 0.3 ;;
        box) wait_for_box 20 ;;
    esac
}

# A signal, or the X server killed (xkill), in one phase: the intro ends at once with
# 0, leaves no file and no process, starts no follow-on and says why in one line.
end_by() { # phase, fault
    local phase=$1 fault=$2 name="$2-in-$1" sent took limit=1 line
    local -x DISPLAY=$DISPLAY
    xpid=""
    if [ "$phase" = box ]; then
        # A screen of 256 colours, which the display cannot use: the failure message.
        private_xvfb 8 "$work/x-$name"
        DISPLAY=$xdisplay
    elif [ "$fault/$phase" = xkill/pause ]; then
        private_xvfb 24 "$work/x-$name" "$(own_display_number)" || return
        DISPLAY=$xdisplay
    elif [ "$fault" = xkill ]; then
        private_xvfb 24 "$work/x-$name"
        DISPLAY=$xdisplay
    fi
    if [ "$fault/$phase" = xkill/pause ]; then
        # Gone before the start: however slow that is on a busy machine, the server
        # goes while the intro has not connected yet.
        sent=$(now)
        kill "$xpid"
        start_intro "$name"
        make_follow_on "$dir"
    else
        start_intro "$name"
        make_follow_on "$dir"
        reach "$phase" "$name" || { fail "$name: the $phase never came"; give_up; return; }
        sent=$(now)
        if [ "$fault" = xkill ]; then kill "$xpid"; else kill -"$fault" "$pid"; fi
    fi
    wait_for_exit "$pid" 10
    pid=""
    took=$(elapsed "$sent")
    check_clean_end "$name"
    # In the pause the program holds no connection yet: it learns of the loss when
    # the pause (2 s from its start) ends and it opens the display.
    [ "$fault/$phase" = xkill/pause ] && limit=2.4
    holds "$took" "<" "$limit" && pass "$name: ended after $took s" || fail "$name: took $took s"
    [ ! -e "$dir/started" ] && pass "$name: no follow-on" || fail "$name: the follow-on was started"
    local left
    left=$(processes_of_case "$dir")
    [ -z "$left" ] && pass "$name: no process left" || fail "$name: processes left: $left"
    case $fault/$phase in
        xkill/pause) line="no display" ;;
        xkill/*) line="the display went away" ;;
        *) line="SIG$fault received" ;;
    esac
    [ "$(grep -c "$line" "$dir/stderr")" = 1 ] && pass "$name: said \"$line\"" \
        || fail "$name: stderr: $(head -c 300 "$dir/stderr")"
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
}


# Killed outright while the failure message is shown: the box goes with it.
kill_in_box() {
    local -x DISPLAY
    private_xvfb 8 "$work/x-kill-in-box"
    DISPLAY=$xdisplay
    start_intro kill-in-box
    wait_for_box 20 || { fail "kill-in-box: the box never came"; give_up; return; }
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    pid=""
    sleep 0.3
    local left
    left=$(processes_of_case "$dir")
    [ -z "$left" ] && [ -z "$(xhelper shown Marivane)" ] && pass "kill-in-box: the box went with the program" \
        || fail "kill-in-box: left: processes $left, windows $(xhelper shown Marivane)"
    kill "$xpid" 2>/dev/null
}

# A screen of 256 colours from a palette, which the picture cannot be shown on: one
# line names its depth, and the failure box is readable, its text and its button's
# label standing out from what is behind them; the button closes it, and the end is 0.
palette_screen() {
    local -x DISPLAY
    private_xvfb 8 "$work/x-palette-screen" || return
    DISPLAY=$xdisplay
    start_intro palette-screen
    wait_for_box 20 || { fail "palette-screen: the box never came"; give_up; return; }
    local box_id text=0 label=0 x y deadline
    box_id=$(xhelper shown Marivane | head -n1)
    # Mapped before it is drawn: read until it reads, for a bounded time.
    deadline=$(echo "$(now) + 10" | bc)
    while holds "$(now)" "<" "$deadline"; do
        read -r text label x y < <(screen_check box "$box_id")
        text=${text:-0} label=${label:-0}
        [ "$text" -ge 100 ] && [ "$label" -ge 20 ] && break
        sleep 0.1
    done
    [ "$text" -ge 100 ] && [ "$label" -ge 20 ] \
        && pass "palette-screen: the box reads: $text pixels of text, $label of the button's label stand out" \
        || fail "palette-screen: $text pixels of text and $label of the button's label stand out"
    xdotool mousemove "$x" "$y" click 1
    wait_for_exit "$pid" 10
    pid=""
    check_clean_end palette-screen
    local line="marivane: the X screen has a depth of 8 bits, which is not supported: 16, 24 or 30 are"
    [ "$(grep -cxF "$line" "$dir/stderr")" = 1 ] && pass "palette-screen: said \"$line\"" \
        || fail "palette-screen: stderr: $(head -c 300 "$dir/stderr")"
    kill "$xpid" 2>/dev/null
}

# A broken pipe only fails the write: the program goes on.
sigpipe() {
    start_intro sigpipe
    if take_window sigpipe; then
        kill -PIPE "$pid"
        sleep 0.3
        kill -0 "$pid" 2>/dev/null && pass "sigpipe: still running" || fail "sigpipe: it ended"
        send escape
        wait_for_exit "$pid" 20
        pid=""
        check_clean_end sigpipe
    else
        give_up
    fi
}

# Started with closed standard streams, as some launchers do: the show, the
# farewell and a clean end.
closed_streams() { # which: stderr | all
    local name="closed-$1" sent
    dir="$work/$name"
    mkdir -p "$dir/tmp"
    sound="$dir/sound.raw"
    local run=(env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" "$intro")
    case $1 in
        stderr) (cd "$dir" && exec "${run[@]}" 2>&-) & ;;
        all) (cd "$dir" && exec "${run[@]}" <&- >&- 2>&-) & ;;
    esac
    pid=$!
    take_window "$name" && wait_for_sound "$sound" 20 || { fail "$name: the show never came"; give_up; return; }
    sent=$(now)
    send escape
    wait_for_exit "$pid" 20
    pid=""
    took=$(elapsed "$sent")
    check_clean_end "$name"
    holds "$took" ">=" "$fade_at_least" && holds "$took" "<" 6 && pass "$name: the farewell, then the end ($took s)" \
        || fail "$name: ended $took s after Escape"
}

# Bursts of key presses sent in one write, as auto-typers and macro pads do, and then
# Escape or the window manager's close: neither is lost.
burst_then() { # count, last: escape | close
    local name="burst-$1-$2" sent
    start_intro "$name"
    make_follow_on "$dir"
    take_window "$name" && wait_for_sound "$sound" 20 || { fail "$name: the show never came"; give_up; return; }
    local intro_pid=$pid
    xhelper burst "$1" "$([ "$2" = escape ] && echo 1 || echo 2)" "$id"
    sent=$(now)
    wait_for_exit "$pid" 30
    pid=""
    took=$(elapsed "$sent")
    check_clean_end "$name"
    if [ "$2" = escape ]; then
        holds "$took" ">=" "$fade_at_least" && holds "$took" "<" 8 && pass "$name: the farewell ran ($took s after the burst)" \
            || fail "$name: ended $took s after the burst"
    else
        holds "$took" "<" "$at_once" && pass "$name: closed $took s after the burst" || fail "$name: took $took s"
        check_follow_on "$name" "$intro_pid"
    fi
}

# A working directory whose path is longer than the system takes whole (PATH_MAX):
# the follow-on is still found and started.
part=$(printf '%0200d' 0)
in_deep() { # command... : run in the deep folder
    (cd "$dir" && for _ in $(seq 25); do cd "$part" || exit 1; done && "$@")
}
long_cwd() {
    dir="$work/long-cwd"
    mkdir -p "$dir/tmp"
    (cd "$dir" && for _ in $(seq 25); do mkdir "$part" && cd "$part" || exit 1; done)
    in_deep make_follow_on .
    sound="$dir/sound.raw"
    (cd "$dir" && for _ in $(seq 25); do cd "$part" || exit 1; done \
        && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" "$intro" 2>"$dir/stderr") &
    pid=$!
    if take_window long-cwd; then
        intro_pid=$pid
        sleep 0.3
        send close "$id"
        wait_for_exit "$pid" 20
        pid=""
        check_clean_end long-cwd
        depth=$(in_deep pwd | wc -c)
        read -r count follow_pid left windows < <(in_deep cat started 2>/dev/null)
        [ "${follow_pid:-}" = "$intro_pid" ] && [ "$depth" -gt 4096 ] \
            && pass "long-cwd: the follow-on started in a folder of $depth characters" \
            || fail "long-cwd: follow-on not started (pid ${follow_pid:-none}, path $depth characters)"
    else
        give_up
    fi
}

for phase in opening show farewell; do
    for way in escape click close; do
        add_case "$phase-$way" "$([ "$phase" = opening ] && echo sound)" end_in "$phase" "$way"
    done
done
add_case inactive-show sound inactive_show
add_case inactive-farewell "" inactive_farewell
add_case no-display "" no_display
add_case unreachable-display "" unreachable_display
add_case no-audio-no-such-driver sound no_audio no-such-driver
add_case no-audio sound no_audio ""
add_case tmpdir-missing sound tmpdir_missing
add_case tmpdir-file sound tmpdir_file
add_case tmpdir-readonly sound tmpdir_readonly
while read -r kind make reason; do
    add_case "follow-on-$kind" "" follow_on_broken "follow-on-$kind" "$make" "$reason"
done <<'KINDS'
missing as_nothing
directory as_directory Is a directory
not-executable not_executable Permission denied
not-a-program not_a_program Exec format error
dangling-link as_dangling_link No such file or directory, a link to nothing
no-interpreter script_without_interpreter Exec format error
empty as_empty_file Exec format error
fifo as_fifo Permission denied, not a regular file
KINDS
# The server killed in the pause: the end comes when the pause would have ended, which
# the bound follows closely.
for phase in pause opening show farewell box; do
    for fault in INT TERM HUP QUIT xkill; do
        add_case "$fault-in-$phase" "$([ "$fault/$phase" = xkill/pause ] && echo timing)" end_by "$phase" "$fault"
    done
done
add_case kill-in-box "" kill_in_box
add_case palette-screen "" palette_screen
add_case sigpipe "" sigpipe
add_case closed-stderr "" closed_streams stderr
add_case closed-all "" closed_streams all
for count in 200 10000; do
    for last in escape close; do
        add_case "burst-$count-$last" "" burst_then "$count" "$last"
    done
done
add_case long-cwd "" long_cwd
run_cases 1 "$@"

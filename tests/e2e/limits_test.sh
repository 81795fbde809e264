#!/usr/bin/env bash
# The real program under a virtual X server, started with too few processes for its
# threads or a file size limit, sent every signal whose default would end it and
# those that report a fault, and asked for its help where the output cannot go.
# A limit leaves a silent show that still ends as asked; a signal from outside ends
# it at once with 0; a fault ends it by that signal; no temporary file ever stays.
#
# Each case is a ctest test of its own (cases.sh): limits_test.sh MARIVANE [CASE].
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/cases.sh"

helpers=()
pid=""
cleanup() {
    for p in "${helpers[@]}" $pid $xvfb_pid; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}

xhelper() {
    "$py" "$here/x_helper.py" "$@"
}

elapsed() { # since $1
    echo "$(now) - $1" | bc
}

holds() { # A OP B, decimal numbers
    (( $(echo "$1 $2 $3" | bc) ))
}

set_up() { # the intro
    intro=$(realpath "$1")
    start_xvfb 1024x768
    # The cases run as another user must reach their folders.
    chmod 755 "$work"
    # The process limit counts every process and thread of the user. Run as root (whom
    # it does not hold), the cases with such a limit run as a user id of their own that
    # nothing else uses, so the count is the intro's alone.
    run_as=""
    if [ "$(id -u)" = 0 ]; then
        if command -v setpriv > /dev/null; then
            # Apart from the ids of the cases running beside this one, which are
            # their own (live) process ids away.
            run_as=$((200000 + $$))
            while getent passwd "$run_as" > /dev/null || pgrep -U "$run_as" > /dev/null; do run_as=$((run_as + 1)); done
        fi
    fi
    # A copy of the intro that user can reach: the checkout may lie in a folder only
    # root may enter (/root). Its resources are inside it.
    intro_as_user=$intro
    if [ -n "$run_as" ]; then
        intro_as_user="$work/marivane"
        cp "$intro" "$intro_as_user" && chmod 755 "$intro_as_user"
    fi
}

# A follow-on that notes that it was started.
make_follow_on() {
    printf '#!/bin/sh\ntouch started\n' > "$1/horaXXXX.exe"
    chmod 755 "$1/horaXXXX.exe"
}

# The intro in a folder of its own (temporary folder, runtime folder and sound file
# inside), started by bash after the shell line $2 (a limit), as user $user when set.
# Its standard error goes through a pipe to a reader of ours, so that no file size
# limit keeps its lines from us. Extra VAR=VALUE words go to its environment. Sets
# dir, sound, pid and reader.
user=""
start_intro() { # name, shell line, VAR=VALUE...
    local name=$1 limit=$2
    shift 2
    dir="$work/$name"
    sound="$dir/sound.raw"
    mkdir -p "$dir/tmp" "$dir/runtime"
    chmod 700 "$dir/runtime"
    make_follow_on "$dir"
    local as=() program=$intro
    if [ -n "$user" ]; then
        chown -R "$user:$user" "$dir"
        as=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
        program=$intro_as_user
    fi
    mkfifo "$dir/stderr.pipe"
    cat "$dir/stderr.pipe" > "$dir/stderr" &
    reader=$!
    (cd "$dir" && exec "${as[@]}" env HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/tmp" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" "$@" \
        bash -c "$limit"'; exec "$0"' "$program" 2>"$dir/stderr.pipe") &
    pid=$!
}

give_up() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    wait "$reader" 2>/dev/null
}

# Until the intro's window is there (sets id), the input focus and pointer on it.
take_window() { # name
    id=$(wait_for_window 20 "$pid" "$dir/stderr") || { fail "$1: no window"; return 1; }
    xdotool windowfocus "$id" mousemove 512 384 2>/dev/null \
        || { fail "$1: the window went away: $(head -c 300 "$dir/stderr")"; return 1; }
}

# Until the show is on screen: without music the picture tells, the opening has
# three colours, the show many.
wait_for_show() { # name
    take_window "$1" || return 1
    local deadline
    deadline=$(echo "$(now) + 30" | bc)
    until [ "$(xhelper colours 0 0 1024 768)" -gt 16 ]; do
        holds "$(now)" ">" "$deadline" && { fail "$1: the show never came"; return 1; }
        sleep 0.1
    done
}

# Brings the intro just started to a phase; false when it never gets there.
reach() { # phase, name
    case $1 in
        pause) sleep 0.8 ;;
        opening) take_window "$2" || return 1; sleep 0.3 ;;
        show) take_window "$2" || return 1
            wait_for_sound "$sound" 20 || { fail "$2: the music never started"; return 1; }
            sleep 0.3 ;;
    esac
}

# The processes that run with the case's temporary folder in their environment.
processes_of_case() {
    local p
    for p in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null < "$p/environ" | grep -qxF "TMPDIR=$dir/tmp" && echo "${p#/proc/}"
    done
}

# After the signal in $1 was sent at time $2: the intro's end within a second with
# status $3, nothing left, nothing started. Sets took.
check_end() { # name, sent, status
    wait_for_exit "$pid" 10
    pid=""
    took=$(elapsed "$2")
    wait "$reader" 2>/dev/null
    [ "$exit_code" = "$3" ] && pass "$1: status $3" || fail "$1: status $exit_code, not $3"
    holds "$took" "<" 1 && pass "$1: ended after $took s" || fail "$1: took $took s"
    local left
    left=$(ls -A "$dir/tmp" 2>/dev/null)
    [ -z "$left" ] && pass "$1: temporary folder empty" || fail "$1: left behind: $left"
    [ ! -e "$dir/started" ] && pass "$1: no follow-on" || fail "$1: the follow-on was started"
    left=$(processes_of_case)
    [ -z "$left" ] && pass "$1: no process left" || fail "$1: processes left: $left"
}

# Standard error holds the line $2 once and, but for it, the lines matching $3 (a
# grep pattern; empty: none) and no other.
check_lines() { # name, end line, other line
    local others
    others=$(grep -vF "$2" "$dir/stderr")
    if [ "$(grep -cF "$2" "$dir/stderr")" = 1 ] \
        && { [ -z "$3" ] && [ -z "$others" ] || [ "$(printf '%s\n' "$others" | grep -c "$3")" = 1 ] \
            && [ "$(printf '%s\n' "$others" | wc -l)" = 1 ]; }; then
        pass "$1: said \"$2\"${3:+ and \"$(printf '%s' "$others")\"}"
    else
        fail "$1: stderr: $(head -c 400 "$dir/stderr")"
    fi
}

# What the intro says for a signal number: its name, or its place after SIGRTMIN.
end_line() { # signal name as kill takes it
    local number rtmin name
    number=$(kill -l "$1")
    rtmin=$(kill -l RTMIN)
    if [ "$number" -gt "$rtmin" ] && [ "$number" -le "$(kill -l RTMAX)" ]; then
        name="RTMIN+$((number - rtmin))"
    elif [ "$number" = "$(kill -l IO)" ]; then
        name=POLL
    else
        name=$(kill -l "$number")
    fi
    echo "SIG$name received; ending"
}

# ---- Too few processes for the intro's threads: a silent show (one line says so)
# that ends as asked. At 1 not even the thread that watches for signals can be made;
# the window is then left without the focus, so that the loop waits for events, and
# SIGTERM must still end it at once.
threads_limited() { # limit
    local name="processes-$1" sent tasks
    if [ -z "$run_as" ] && [ "$(id -u)" = 0 ]; then
        skip "$name (root escapes the limit and setpriv is missing)"
        return
    fi
    user=$run_as
    start_intro "$name" "ulimit -u $1"
    user=""
    wait_for_show "$name" || { give_up; return; }
    tasks=$(ls "/proc/$pid/task" | wc -l)
    "$py" "$here/x_helper.py" steal-focus > "$dir/steal" 2>/dev/null < /dev/null &
    helpers+=($!)
    for _ in $(seq 100); do grep -q ready "$dir/steal" 2>/dev/null && break; sleep 0.05; done
    sleep 0.8 # the window system reports the focus change after a moment
    sent=$(now)
    kill -TERM "$pid"
    check_end "$name" "$sent" 0
    check_lines "$name ($tasks threads)" "SIGTERM received; ending" "the show is silent"
    kill "${helpers[-1]}" 2>/dev/null
}

# ---- A file size limit: the module file cannot be written whole, so none is left
# and the show is silent. The dummy driver writes no sound file of its own.
file_size_limited() { # limit in KiB
    local name="file-size-$1" sent left
    start_intro "$name" "ulimit -f $1" SDL_AUDIODRIVER=dummy
    wait_for_show "$name" || { give_up; return; }
    left=$(ls -A "$dir/tmp")
    [ -z "$left" ] && pass "$name: no part of the module file in the show" || fail "$name: in the show: $left"
    sent=$(now)
    kill -TERM "$pid"
    check_end "$name" "$sent" 0
    check_lines "$name" "SIGTERM received; ending" "temporary file cannot be made (File too large)"
}

# ---- Every other signal whose default would end the process: as SIGTERM.
end_by() { # phase, signal
    local name="$2-in-$1" sent
    start_intro "$name" ":"
    reach "$1" "$name" || { give_up; return; }
    sent=$(now)
    kill -"$2" "$pid"
    check_end "$name" "$sent" 0
    check_lines "$name" "$(end_line "$2")" ""
}

# One more right after SIGTERM, while the intro ends: one end, one line. The system
# delivers pending signals lowest number first, so the line names either.
after_term() { # signal
    local name="$1-after-TERM" sent said
    start_intro "$name" ":"
    reach show "$name" || { give_up; return; }
    sent=$(now)
    kill -TERM "$pid"
    kill -"$1" "$pid"
    check_end "$name" "$sent" 0
    said=$(cat "$dir/stderr")
    [ "$said" = "marivane: $(end_line TERM)" ] || [ "$said" = "marivane: $(end_line "$1")" ] \
        && pass "$name: said \"$said\"" || fail "$name: stderr: $(head -c 400 "$dir/stderr")"
}

# ---- The signals that report a fault: the intro dies by them (its status as the
# signal's; no core file is made here), but the module file goes first.
fault_in() { # phase, signal
    local name="$2-in-$1" sent
    start_intro "$name" "ulimit -c 0"
    reach "$1" "$name" || { give_up; return; }
    [ -n "$(ls -A "$dir/tmp")" ] || fail "$name: no module file before the fault"
    sent=$(now)
    kill -"$2" "$pid"
    check_end "$name" "$sent" $((128 + $(kill -l "$2")))
}

# ---- The hand-over: the follow-on finds the write signals as a new program expects,
# not ignored (an ignored signal stays ignored across exec).
hand_over() {
    local name=hand-over mask
    start_intro "$name" ":"
    printf '#!/bin/sh\ngrep "^SigIgn" /proc/$$/status > ignored\n' > "$dir/horaXXXX.exe"
    take_window "$name" || { give_up; return; }
    sleep 0.3
    xhelper close "$id"
    wait_for_exit "$pid" 20
    pid=""
    wait "$reader" 2>/dev/null
    mask=$(awk '{ print $2 }' "$dir/ignored" 2>/dev/null)
    if [ -z "$mask" ]; then
        fail "$name: the follow-on did not start"
    elif (( (0x$mask >> ($(kill -l PIPE) - 1) & 1) || (0x$mask >> ($(kill -l XFSZ) - 1) & 1) )); then
        fail "$name: the follow-on finds signals ignored: $mask"
    else
        pass "$name: the follow-on finds SIGPIPE and SIGXFSZ at their defaults"
    fi
}

# ---- The help and the version where they cannot go: status 1, one line, never
# SIGPIPE's death (which the intro's parent must not have hidden by ignoring it).
default_pipe=()
env --default-signal=PIPE true 2>/dev/null && default_pipe=(--default-signal=PIPE)
output_lost() { # option, where: closed-pipe | full
    local name="$1-into-$2" status
    dir="$work/$name"
    mkdir -p "$dir"
    if [ "$2" = closed-pipe ]; then
        # A pipe whose reader has gone before the first write: opened both ways, the
        # writing end kept, the other closed.
        mkfifo "$dir/pipe"
        exec {both}<>"$dir/pipe" {out}>"$dir/pipe"
        exec {both}<&-
        env "${default_pipe[@]}" "$intro" "$1" >&"$out" 2>"$dir/stderr"
        status=$?
        exec {out}>&-
    else
        env "${default_pipe[@]}" "$intro" "$1" >/dev/full 2>"$dir/stderr"
        status=$?
    fi
    [ "$status" = 1 ] && pass "$name: status 1" || fail "$name: status $status"
    [ "$(wc -l < "$dir/stderr")" = 1 ] && grep -q "standard output cannot be written" "$dir/stderr" \
        && pass "$name: said \"$(cat "$dir/stderr")\"" || fail "$name: stderr: $(head -c 300 "$dir/stderr")"
}
# A full device where there is one.
output_full() { # option
    if [ -w /dev/full ]; then
        output_lost "$1" full
    else
        skip "$1 into a full device (no /dev/full)"
    fi
}

for limit in 3 1; do
    add_case "processes-$limit" "" threads_limited "$limit"
done
for limit in 0 20; do
    add_case "file-size-$limit" "" file_size_limited "$limit"
done
for signal in USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMIN+1 RTMAX; do
    add_case "$signal-in-show" "" end_by show "$signal"
done
add_case USR1-in-pause "" end_by pause USR1
add_case USR2-in-opening "" end_by opening USR2
for signal in USR1 ALRM; do
    add_case "$signal-after-TERM" "" after_term "$signal"
done
for signal in SEGV ABRT; do
    add_case "$signal-in-show" "" fault_in show "$signal"
done
for signal in BUS FPE ILL TRAP SYS; do
    add_case "$signal-in-opening" "" fault_in opening "$signal"
done
add_case SEGV-in-pause "" fault_in pause SEGV
add_case hand-over "" hand_over
for option in help version; do
    add_case "$option-into-closed-pipe" "" output_lost "--$option" closed-pipe
    add_case "$option-into-full" "" output_full "--$option"
done
run_cases 1 "$@"

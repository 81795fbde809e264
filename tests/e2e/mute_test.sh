#!/usr/bin/env bash
# --mute under a virtual X server: the show comes and ends as ever, with no audio
# device opened (SDL's file-writing audio driver makes no file) and no temporary
# module file at any time, and nothing said. The same run with sound first, to show
# that both are seen where they are.
#   mute_test.sh MARIVANE
set -u
intro=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
start_xvfb 1024x768

# The intro in a folder of its own, its temporary folder and sound file inside, run
# into the show and clicked there. Sets dir, exit_code and the most temporary files
# seen (most_files), from the window's first map to the click.
run_into_show() { # name, arguments...
    local name=$1 deadline files
    shift
    dir="$work/$name"
    mkdir -p "$dir/tmp"
    (cd "$dir" && exec env TMPDIR="$dir/tmp" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/sound.raw" \
        "$intro" "$@" > "$dir/out" 2> "$dir/err") &
    pid=$!
    most_files=0
    exit_code=none
    wait_for_window 10 "$pid" "$dir/err" > /dev/null || { fail "$name: no window"; return 1; }
    # The opening has three colours, the show many.
    deadline=$(echo "$(now) + 30" | bc)
    until [ "$("$py" "$here/x_helper.py" colours 0 0 1024 768)" -gt 16 ]; do
        files=$(ls -A "$dir/tmp" | wc -l)
        (( files > most_files )) && most_files=$files
        (( $(echo "$(now) > $deadline" | bc) )) && { fail "$name: the show never came"; return 1; }
        sleep 0.1
    done
    sleep 1 # a second of the show, its music playing where there is any
    files=$(ls -A "$dir/tmp" | wc -l)
    (( files > most_files )) && most_files=$files
    xdotool mousemove 300 200 click 1
    wait_for_exit "$pid" 10
    pid=""
}

if run_into_show sound; then
    [ "$exit_code" = 0 ] && [ "$most_files" = 1 ] && [ -z "$(ls -A "$dir/tmp")" ] && wait_for_sound "$dir/sound.raw" 1 \
        && pass "with sound: the module file while it ran, music heard, exit 0, nothing left" \
        || fail "with sound: exit $exit_code, $most_files temporary files seen, sound file: $(ls "$dir" | tr '\n' ' ')"
fi

for arguments in "--mute" "--window --mute"; do
    # shellcheck disable=SC2086 # the words of the case
    run_into_show "mute${arguments// /_}" $arguments || continue
    [ "$exit_code" = 0 ] && [ "$most_files" = 0 ] && [ ! -e "$dir/sound.raw" ] && [ ! -s "$dir/err" ] \
        && [ ! -s "$dir/out" ] \
        && pass "marivane $arguments: the show and its farewell, no audio device, no module file, nothing said" \
        || fail "marivane $arguments: exit $exit_code, $most_files temporary files seen," \
            "sound file: $([ -e "$dir/sound.raw" ] && echo yes || echo no), stderr [$(head -c 200 "$dir/err")]"
done

finish

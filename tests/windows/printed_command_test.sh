#!/usr/bin/env bash
# The ffmpeg command that the Windows capture tool prints, run as typed at cmd.exe's
# prompt, in the capture's folder, with an argument printer in ffmpeg's place: every
# name reaches the encoder as the capture wrote it, whatever spaces, cmd operators and
# % signs it holds (the frame pattern's with ffmpeg's %% for a % of the folder's), in
# whatever script, and a name that ffmpeg would take for an option from "./".
# Usage: printed_command_test.sh WINDOWS_CAPTURE FIXTURES (windows.cmake's folder)
set -u
capture=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/wine.sh"
start_wine "$fixtures"

# name|output option|its path|WAV|the frames' input as ffmpeg is to read it|the video
cases=(
    'plain|--out|frames|music.wav|frames\frame_%06d.png|frames.mp4'
    'operators|--out|my frames & (take 2)|tide pool;1.wav|my frames & (take 2)\frame_%06d.png|my frames & (take 2).mp4'
    'percent|--out|100% ^up %off%|a=b,c!.wav|100%% ^up %%off%%\frame_%06d.png|100% ^up %off%.mp4'
    'stream|--video|clip 50%.y4m|m m.wav|clip 50%.y4m|clip 50%.mp4'
    'script|--out|fr_ñandú_日本|música_日本.wav|fr_ñandú_日本\frame_%06d.png|fr_ñandú_日本.mp4'
    'dash|--video|-clip.y4m|-a.wav|./-clip.y4m|./-clip.mp4'
    'dashes|--out|-fr|-b.wav|./-fr\frame_%06d.png|./-fr.mp4'
)
# The names as LANG=C.UTF-8 hands them to Wine.
export LANG=C.UTF-8
for entry in "${cases[@]}"; do
    IFS='|' read -r name option path audio input video <<< "$entry"
    mkdir -p "$work/$name"
    cd "$work/$name" || exit 1
    # At cmd's prompt the printer is the ffmpeg found first, in the current folder.
    cp "$fixtures/print_arguments.exe" ffmpeg.exe
    wine "$capture" "$option" "$path" --audio "$audio" --frames 2 --start-time 1000000000 > capture.log 2>&1 ||
        { fail "$name: the capture failed: $(tail -n 1 capture.log)"; continue; }
    tr -d '\r' < capture.log | tail -n 1 > command.txt
    grep -q '^ffmpeg ' command.txt || { fail "$name: no ffmpeg command: $(cat command.txt)"; continue; }
    wine "$fixtures/run_in_cmd.exe" command.txt > arguments.txt 2> cmd.log ||
        { fail "$name: cmd ended with $?: $(cat command.txt)"; continue; }
    mapfile -t arguments < <(tr -d '\r' < arguments.txt)
    inputs=()
    for ((i = 0; i + 1 < ${#arguments[@]}; ++i)); do
        [ "${arguments[i]}" = -i ] && inputs+=("${arguments[i + 1]}")
    done
    got=$(printf '%s|' "${inputs[@]}" "${arguments[-1]:-}")
    wav_input=$audio
    [[ $audio == -* ]] && wav_input=./$audio
    [ "$got" = "$input|$wav_input|$video|" ] && pass "$name: $(cat command.txt)" \
        || fail "$name: the encoder got inputs and video '$got' from: $(cat command.txt)"
    # What the pattern names is the first frame written (ffmpeg reads %% as %).
    if [ "$option" = --out ] && [ ${#inputs[@]} -gt 0 ]; then
        first=$(printf -- "${inputs[0]//\\//}" 1)
        [ -f "$first" ] && pass "$name: the pattern names $first" || fail "$name: no file $first, only: $(ls | tr "\n" " ")"
    fi
done
finish

#!/usr/bin/env bash
# The intro built for Windows, under Wine on a virtual X server, a case a run (each a
# ctest test, in its own copy of the fixture's prefix): show (the whole screen, the
# intro's own picture against the frames the Linux capture tool makes, the 60 Hz pace,
# the module's temporary file, Escape's fade and exit code 0), follow (the hand-over to
# horaXXXX.exe), silent (no sound device), interrupt (Ctrl+C), session (its end),
# no_temp (no temporary folder).
# Usage: intro_test.sh CASE INTRO FIXTURES (the folder of windows.cmake's fixtures)
#        intro_test.sh reference LINUX_CAPTURE FIXTURES   makes the frames to match
set -u
here=$(dirname "$(realpath "$0")")
source "$here/wine.sh"
the_case=$1
fixtures=$(realpath "$3")
reference=$fixtures/reference.rgb

# The frames every run shows: the opening and the show's first seconds. Only the
# bubbles, the fish and the writer's text depend on the time of the start.
opening_frames=222
if [ "$the_case" = reference ]; then
    "$(realpath "$2")" --out "$work/reference" --frames 600 --start-time 1000000000 > /dev/null 2>&1 ||
        { echo "FAIL: no reference frames"; exit 1; }
    ffmpeg -loglevel error -i "$work/reference/frame_%06d.png" -f rawvideo -pix_fmt rgb24 -y "$reference.part" &&
        mv "$reference.part" "$reference" && pass "$(($(stat -c %s "$reference") / 640 / 480 / 3)) reference frames"
    finish; exit
fi

intro=$(realpath "$2")
# Twice 640x480: every pixel of the picture is a 2x2 block of the screen.
screen_w=1280 screen_h=960
start_xvfb ${screen_w}x${screen_h}
start_wine "$fixtures"
temp_folder=$(wine_temp)
[ -d "$temp_folder" ] || { echo "FAIL: no temporary folder in the prefix"; exit 1; }

# A sound device for the first runs: ALSA's null output, which Wine's audio opens.
mkdir -p "$work/home"
echo 'pcm.!default { type null }' > "$work/home/.asoundrc"

temp_files() {
    find "$temp_folder" -maxdepth 1 -name 'tidepool-*.tmp' 2>/dev/null
}
before=$(temp_files | wc -l)

start_intro() { # folder, extra environment...
    mkdir -p "$work/$1"
    cd "$work/$1" || exit 1
    shift
    started=$(now)
    # Through start.exe, as Wine itself starts a 64-bit program beside wine32: only a
    # window program started so gets a Ctrl+C from a SIGINT, of either width.
    env HOME="$work/home" "$@" wine start /exec "$intro" > "$work/intro.log" 2>&1 &
    pid=$!
    cd - > /dev/null || exit 1
}

# Shots every half second, matched against the reference; sets opening_exact (shots
# equal to an opening frame), show_best (the lowest share among the show's shots),
# pace (frames a second between the first and the last exact opening shot), and
# sharp (all shots whole-factor blocks with black around them).
look_at_screen() { # shots
    "$python" "$here/screen.py" grab "$work/shot" "$1" 0.5 > "$work/shot.times"
    "$python" "$here/match_frames.py" "$reference" $screen_w $screen_h \
        $(for n in $(seq 0 $(($1 - 1))); do echo "$work/shot.$n.rgb"; done) > "$work/shot.matches"
    rm -f "$work"/shot.*.rgb
    paste -d' ' "$work/shot.times" "$work/shot.matches" > "$work/shots"
    echo "shots (number, seconds, number, frame, share equal, share sharp, share black around):"
    sed 's/^/    /' "$work/shots"
    opening_exact=$(awk -v last=$opening_frames '$4 <= last && $5 == 1 { n++ } END { print n + 0 }' "$work/shots")
    show_best=$(awk -v last=$opening_frames '$4 > last + 10 { if (min == "" || $5 < min) min = $5 } END { print min + 0 }' \
        "$work/shots")
    pace=$(awk -v last=$opening_frames '$4 <= last && $5 == 1 { if (t0 == "") { t0 = $2; f0 = $4 } t1 = $2; f1 = $4 }
        END { if (t1 > t0) printf "%.1f", (f1 - f0) / (t1 - t0); else print 0 }' "$work/shots")
    sharp=$(awk '$6 < 1 || $7 < 1 { bad++ } END { print bad + 0 }' "$work/shots")
}

# Shown, looked at, ended with Escape in the show.
case_show() {
    start_intro show
    id=$(wait_for_window 30) || fail "no window appeared"
    echo "window after $(echo "$(now) - $started" | bc) s"
    geometry=$(xdotool getwindowgeometry "$id")
    echo "$geometry" | grep -q "Position: 0,0" && echo "$geometry" | grep -q "Geometry: ${screen_w}x${screen_h}" \
        && pass "the window covers the screen" || fail "window geometry: $geometry"
    [ "$(temp_files | wc -l)" = $((before + 1)) ] && pass "the module lies in $(basename "$(temp_files)") in the temporary folder" \
        || fail "no module file in $temp_folder"
    mapfile -t access < <(wine "$fixtures/file_access.exe" "$(winepath -w "$(temp_files)")" 2>/dev/null | tr -d '\r')
    # Wine keeps the access list as the file's mode and reads it back from there, with
    # SYSTEM added; either way no entry may let anyone but the user in.
    others=$(echo "${access[0]:-}" | grep -o '([^)]*)' | grep -v -e ";${access[1]:-none})\$" -e ';SY)$')
    [ -n "${access[0]:-}" ] && [ -z "$others" ] && pass "only the user may open it: ${access[0]}" \
        || fail "the module file's access list: ${access[0]:-none}"
    look_at_screen 12
    # A loaded machine may not be through the opening yet: more shots until the show comes.
    local first_exact=$opening_exact first_pace=$pace sharp_shots=$sharp tries
    for tries in $(seq 20); do
        (( $(echo "$show_best > 0" | bc) )) && break
        look_at_screen 2
        sharp_shots=$((sharp_shots + sharp))
    done
    opening_exact=$first_exact pace=$first_pace sharp=$sharp_shots
    [ "$opening_exact" -ge 3 ] && pass "$opening_exact shots of the opening are exactly its frames" \
        || fail "only $opening_exact shots equal an opening frame"
    (( $(echo "$show_best >= 0.9" | bc) )) && pass "the show's shots agree with its frames in at least $show_best of the pixels" \
        || fail "a shot of the show agrees in only $show_best of the pixels"
    (( $(echo "$pace >= 30 && $pace <= 70" | bc) )) && pass "$pace frames a second" || fail "the pace is $pace frames a second"
    [ "$sharp" = 0 ] && pass "the picture is twice as large, sharp, on black" || fail "$sharp shots blurred or misplaced"
    xdotool key Escape
    pressed=$(now)
    sleep 1
    kill -0 "$pid" 2>/dev/null && pass "still fading a second after Escape" || fail "ended at once instead of fading"
    wait_for_exit "$pid" 20
    [ "$exit_code" = 0 ] && pass "Escape in the show: exit 0 after $(echo "$(now) - $pressed" | bc) s" \
        || fail "Escape in the show: exit code $exit_code"
    [ "$(temp_files | wc -l)" = "$before" ] && pass "the module file is gone" || fail "the module file is left: $(temp_files)"
}

# The hand-over: Escape in the opening ends at once and starts the follow-on here.
case_follow() {
    mkdir -p "$work/follow"
    cp "$fixtures/follow_on.exe" "$work/follow/horaXXXX.exe"
    start_intro follow
    wait_for_window 30 > /dev/null || fail "no window before the hand-over"
    sleep 0.5
    xdotool key Escape
    wait_for_exit "$pid" 20
    [ "$exit_code" = 0 ] && pass "Escape in the opening: exit 0" || fail "Escape in the opening: exit code $exit_code"
    for _ in $(seq 100); do [ -s "$work/follow/started.txt" ] && break; sleep 0.1; done
    if [ -s "$work/follow/started.txt" ]; then
        mapfile -t report < <(tr -d '\r' < "$work/follow/started.txt")
        # Given an empty command line, Wine hands the child its own quoted path instead
        # (as for none at all); either way no argument follows.
        if [ "${report[0]}" = 0 ] || [[ "${report[1]}" =~ ^\[\"[A-Z]:\\[^\"]*\\horaXXXX\.exe\"\]$ ]]; then
            pass "horaXXXX.exe started without arguments: ${report[1]}"
        else
            fail "horaXXXX.exe got the command line ${report[1]}"
        fi
        [ "${report[2]}" = 0 ] && pass "the intro's window was gone when it started" || fail "the window was still there"
        [ "$(winepath -u "${report[3]}" 2>/dev/null)" -ef "$work/follow" ] && pass "it ran in the intro's folder" \
            || fail "it ran in ${report[3]}"
    else
        fail "horaXXXX.exe was not started"
    fi
    [ "$(temp_files | wc -l)" = "$before" ] || fail "the module file is left after the hand-over"
}

# No sound device at all: an ALSA setup without outputs; the show runs silently. The
# shots wait for the show, however slowly a loaded machine gets through the opening.
case_silent() {
    echo '' > "$work/no-outputs.conf"
    start_intro silent ALSA_CONFIG_PATH="$work/no-outputs.conf"
    wait_for_window 30 > /dev/null || fail "no window without a sound device"
    sleep 5.5
    local tries
    for tries in $(seq 20); do
        look_at_screen 2
        (( $(echo "$show_best > 0" | bc) )) && break
    done
    (( $(echo "$show_best >= 0.9" | bc) )) && pass "without a sound device the show plays" \
        || fail "without a sound device the show is not shown ($show_best)"
    xdotool key Escape
    wait_for_exit "$pid" 20
    [ "$exit_code" = 0 ] && pass "without a sound device: exit 0" || fail "without a sound device: exit code $exit_code"
}

# Ctrl+C (what Wine makes of a SIGINT): an end at once, without the fade and without
# the hand-over, saying why.
case_interrupt() {
    mkdir -p "$work/interrupt"
    cp "$fixtures/follow_on.exe" "$work/interrupt/horaXXXX.exe"
    start_intro interrupt
    wait_for_window 30 > /dev/null || fail "no window before Ctrl+C"
    sleep 5
    windows_pid=$(windows_pid "$intro")
    [ -n "$windows_pid" ] && kill -INT "$windows_pid"
    pressed=$(now)
    wait_for_exit "$pid" 20
    [ "$exit_code" = 0 ] && pass "Ctrl+C: exit 0 after $(echo "$(now) - $pressed" | bc) s" || fail "Ctrl+C: exit code $exit_code"
    grep -q "Ctrl+C received" "$work/intro.log" && pass "Ctrl+C: $(grep "Ctrl+C" "$work/intro.log" | tr -d '\r')" \
        || fail "Ctrl+C: no line says why it ended"
    sleep 1
    [ ! -e "$work/interrupt/started.txt" ] && pass "Ctrl+C: no hand-over" || fail "Ctrl+C: the follow-on was started"
    [ "$(temp_files | wc -l)" = "$before" ] || fail "the module file is left after Ctrl+C"
}

# No temporary folder (TEMP and TMP name one that is not there; Wine takes them from
# the user's environment in the registry): the show plays silently, one line says
# why in the words the Linux intro uses for a missing TMPDIR, and the exit is 0.
case_no_temp() {
    local variable
    for variable in TEMP TMP; do
        wine reg add 'HKCU\Environment' /v $variable /t REG_SZ /d 'C:\nowhere' /f > /dev/null 2>&1
    done
    start_intro no_temp
    wait_for_window 30 > /dev/null || fail "no window without a temporary folder"
    for _ in $(seq 200); do grep -q "temporary file" "$work/intro.log" && break; sleep 0.05; done
    xdotool key Escape
    wait_for_exit "$pid" 20
    local line="marivane: the temporary file cannot be made (No such file or directory)"
    [ "$exit_code" = 0 ] && [ "$(tr -d '\r' < "$work/intro.log" | grep -c .)" = 1 ] && tr -d '\r' < "$work/intro.log" | grep -qxF "$line" \
        && pass "no temporary folder: exit 0, $line" \
        || fail "no temporary folder: exit $exit_code, said: $(tr -d '\r' < "$work/intro.log")"
}

# The session ends (log-off or shutdown): the system ends the process at once, and
# the module file must not stay behind.
case_session() {
    start_intro session
    wait_for_window 30 > /dev/null || fail "no window before the end of the session"
    sleep 5
    [ "$(temp_files | wc -l)" = $((before + 1)) ] || fail "no module file before the end of the session"
    wineboot --end-session > /dev/null 2>&1
    wait_for_exit "$pid" 20
    [ "$exit_code" = 0 ] && pass "the end of the session ends the intro with 0" || fail "session end: exit code $exit_code"
    [ "$(temp_files | wc -l)" = "$before" ] && pass "the module file is gone at the end of the session" \
        || fail "the module file is left at the end of the session: $(temp_files)"
}

"case_$the_case" # an unknown case checks nothing, which finish counts as failed
finish

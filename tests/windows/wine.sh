# Shared by the Windows checks: the virtual X server helpers and a Wine prefix of
# their own, a copy of the one the fixture made (make_prefix), removed at the end.
# Usage: source it, then `start_wine FIXTURES` (the folder of windows.cmake's fixtures).
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb.sh"

# Debian's python, which has the X and array modules the checks use.
python=/usr/bin/python3

export WINEDEBUG=-all
# No Mono or Gecko installers: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The DLL folders hold 1.2 GB that Wine only reads: the copies share them (hard links
# on the same file system), the rest (the registry, the users' folders) is copied.
shared_folders=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

# A prefix made after every Wine package is in place (wine32 too, where it can be),
# kept while Wine's packages stay the same.
make_prefix() { # folder
    local key
    key=$(dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' 'wine*' 'libwine*' 2>/dev/null | sort)
    if [ -f "$1/.made" ] && [ "$(cat "$1/.made")" = "$key" ]; then
        echo "the Wine prefix of an earlier run is kept" && return 0
    fi
    rm -rf "$1"
    WINEPREFIX=$1 wineboot -i > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; echo "FAIL: no Wine prefix"; exit 1; }
    WINEPREFIX=$1 wineserver -w
    echo "$key" > "$1/.made"
}

start_wine() { # fixtures folder
    local template=$1/prefix
    WINEPREFIX=$(mkdir -p "$1/prefixes" && mktemp -d "$1/prefixes/XXXXXX") || exit 1
    export WINEPREFIX
    tar -C "$template" "${shared_folders[@]/#/--exclude=./}" -cf - . | tar -C "$WINEPREFIX" -xf - ||
        { echo "FAIL: the Wine prefix was not copied"; exit 1; }
    local folder
    for folder in "${shared_folders[@]}"; do
        [ -d "$template/$folder" ] || continue
        cp -al "$template/$folder" "$WINEPREFIX/$folder" 2>/dev/null || cp -a "$template/$folder" "$WINEPREFIX/$folder" ||
            { echo "FAIL: the Wine prefix was not copied"; exit 1; }
    done
    trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"; cleanup' EXIT
}

# The Windows temporary folder of the prefix's user, as a Unix path.
wine_temp() {
    winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null
}

# The process of a Windows program that Wine runs in this check's prefix: its command
# line is the program's Unix path or, where Wine starts it through start.exe (wine32
# beside wine64), its Windows path, then the arguments given.
# Usage: windows_pid PROGRAM [ARGUMENTS]
windows_pid() {
    local unix=$1 windows candidate
    windows=$(winepath -w "$unix" 2>/dev/null)
    shift
    local command_line="$*"
    # Through the environment: awk would read the backslashes of -v values as escapes.
    for candidate in $(ps -eo pid=,args= | UNIX_PATH=$unix WINDOWS_PATH=$windows REST=${command_line:+ $command_line} awk '
            { pid = $1; sub(/^ *[0-9]+ /, "")
              if ($0 == ENVIRON["UNIX_PATH"] ENVIRON["REST"] || $0 == ENVIRON["WINDOWS_PATH"] ENVIRON["REST"]) print pid }'); do
        # The same program may run in another check's prefix at the same time.
        tr '\0' '\n' < "/proc/$candidate/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            { echo "$candidate"; return 0; }
    done
}

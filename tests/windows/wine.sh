# Shared by the Windows checks: the virtual X server helpers and a Wine prefix of
# their own, made after every Wine package is in place and removed at the end.
# Usage: source it, then `start_wine`.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb.sh"

# Debian's python, which has the X and array modules the checks use.
python=/usr/bin/python3

start_wine() {
    export WINEPREFIX=$work/prefix WINEDEBUG=-all
    # No Mono or Gecko installers: the programs need neither.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    local started=$SECONDS
    wineboot -i > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; echo "FAIL: no Wine prefix"; exit 1; }
    wineserver -w
    trap 'wineserver -k 2>/dev/null; cleanup' EXIT
    echo "Wine prefix made in $((SECONDS - started)) s"
}

# The Windows temporary folder of the prefix's user, as a Unix path.
wine_temp() {
    winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null
}

# The process of a Windows program that Wine runs: its command line is the program's
# Unix path or, where Wine starts it through start.exe (wine32 beside wine64), its
# Windows path, then the arguments given.
# Usage: windows_pid PROGRAM [ARGUMENTS]
windows_pid() {
    local unix=$1 windows
    windows=$(winepath -w "$unix" 2>/dev/null)
    shift
    local command_line="$*"
    # Through the environment: awk would read the backslashes of -v values as escapes.
    ps -eo pid=,args= | UNIX_PATH=$unix WINDOWS_PATH=$windows REST=${command_line:+ $command_line} awk '
        { pid = $1; sub(/^ *[0-9]+ /, "")
          if ($0 == ENVIRON["UNIX_PATH"] ENVIRON["REST"] || $0 == ENVIRON["WINDOWS_PATH"] ENVIRON["REST"]) print pid }' |
        head -n1
}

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

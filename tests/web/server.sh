#!/usr/bin/env bash
# The web checks' server (server.py), on 127.0.0.1 and a port the system picks. It
# serves FOLDER/www: the site as built at the root (links to its files), and at
# /probed/ a copy whose index.html loads the tests' probe (probe.js beside this
# script) before anything else, as not every driver can run a script before the
# page's own; beneath /abort/NAME/, /missing/NAME/ and /truncated/NAME/ each with the
# file NAME failing (reset, 404, half sent).
#   server.sh start FOLDER SITE   serves them; writes its port and process into FOLDER
#   server.sh stop FOLDER         ends the server started so
set -uo pipefail
folder=$2
stop() {
    local pid
    pid=$(cat "$folder/server.pid" 2> /dev/null) || return 0
    # Only ours: the number may be another process's by now.
    grep -q server.py "/proc/$pid/cmdline" 2> /dev/null && kill "$pid"
    rm -f "$folder/server.pid" "$folder/server.port"
}
[ "$1" = stop ] && { stop; exit; }
mkdir -p "$folder"
stop # one left by a run cut short
site=$3
www=$folder/www
rm -rf "$www"
mkdir -p "$www/probed"
for file in "$site"/*; do
    ln -s "$(realpath "$file")" "$www/"
done
cp -a "$site"/. "$www/probed/"
cp "$(dirname "$0")/probe.js" "$www/probed/"
# Before the first script, wherever the page has it.
python3 - "$www/probed/index.html" <<'PY' || { echo "the probed copy has no <script> to go before"; exit 1; }
import sys
path = sys.argv[1]
page = open(path, encoding="utf-8").read()
at = page.find("<script")
if at < 0:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(page[:at] + '<script src="probe.js"></script>\n' + page[at:])
PY
# A session of its own, outside ctest's pipes, which ctest waits on. The log of an
# earlier server goes first: its port would be read before the new one's is written.
rm -f "$folder/server.log"
setsid python3 -u "$(dirname "$0")/server.py" "$www" < /dev/null > "$folder/server.log" 2>&1 &
echo $! > "$folder/server.pid"
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$folder/server.log" | head -n 1) && [ -n "$port" ] && break || sleep 0.1
done
[ -n "$port" ] || { echo "the web server did not start:"; cat "$folder/server.log"; stop; exit 1; }
echo "$port" > "$folder/server.port"
echo "serving $site and its probed copy from $www on 127.0.0.1:$port (process $(cat "$folder/server.pid"))"

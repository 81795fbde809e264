#!/usr/bin/env bash
# The web checks' server: Python's, on 127.0.0.1 and a port the system picks.
#   server.sh start FOLDER SITE   serves SITE; writes its port and process into FOLDER
#   server.sh stop FOLDER         ends the server started so
set -uo pipefail
folder=$2
stop() {
    local pid
    pid=$(cat "$folder/server.pid" 2> /dev/null) || return 0
    # Only ours: the number may be another process's by now.
    grep -q http.server "/proc/$pid/cmdline" 2> /dev/null && kill "$pid"
    rm -f "$folder/server.pid" "$folder/server.port"
}
[ "$1" = stop ] && { stop; exit; }
mkdir -p "$folder"
stop # one left by a run cut short
# A session of its own, outside ctest's pipes, which ctest waits on.
setsid python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$3" < /dev/null > "$folder/server.log" 2>&1 &
echo $! > "$folder/server.pid"
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$folder/server.log" | head -n 1) && [ -n "$port" ] && break || sleep 0.1
done
[ -n "$port" ] || { echo "the web server did not start:"; cat "$folder/server.log"; stop; exit 1; }
echo "$port" > "$folder/server.port"
echo "serving $3 on 127.0.0.1:$port (process $(cat "$folder/server.pid"))"

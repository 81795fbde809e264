#!/usr/bin/env bash
# The web page end to end: builds the site (build-web), tests the worklet's music
# player on its own in Node (player_test.mjs), installs the pinned
# puppeteer-core (npm ci), serves the site on 127.0.0.1 with Python's web server
# and runs web_test.mjs in Debian's headless Chromium against the capture tool's
# frames. Argument: the capture tool (default build/marivane-capture).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
capture=$(realpath "${1:-$root/build/marivane-capture}")
[ -x "$capture" ] || { echo "web tests: no capture tool at $capture" >&2; exit 1; }

mkdir -p "$root/build-wasm"
"$root/build-web" > "$root/build-wasm/build.log" 2>&1 || { tail -n 30 "$root/build-wasm/build.log" >&2; exit 1; }
tail -n 1 "$root/build-wasm/build.log"
# The worklet's player on its own, in Node; a module it cannot leave would hold it for ever.
timeout 60 node "$here/player_test.mjs" "$root/build-wasm/site/player.wasm" "$root" \
    || { echo "web tests: the worklet's player failed or did not finish in 60 s" >&2; exit 1; }
# Debian's nodejs comes without npm; a Node installed otherwise may bring its own.
if ! command -v npm > /dev/null; then
    source "$root/scripts/packages.sh"
    ensure_packages npm
fi
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error > /dev/null)

work=$(mktemp -d)
server_pid=
cleanup() {
    # The server ends by the signal: its status must not become the script's.
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2> /dev/null
        wait "$server_pid" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Port 0: the system picks a free one, and the server says which.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$root/build-wasm/site" > "$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "web tests: the web server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

node "$here/web_test.mjs" "$port" "$capture" "$work"

#!/usr/bin/env bash
# Builds the intro for the browser with Debian's emscripten: libxmp from Debian's
# source package once (kept in build-web/deps), the program and the worklet's music
# player, and the static site in build-web/site, which any web server can serve.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${web_packages[@]}"
source scripts/web_deps.sh
jobs=$(nproc)
root=$PWD/build-web
# emcc's optimiser needs acorn, which Debian keeps where a Node from elsewhere
# does not look.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

mkdir -p "$root/deps" "$root/host"
build_xmp "$root/deps"

# The resource embedder runs at build time, on the build machine.
embedder=$root/host/embed_resources
if [ ! -x "$embedder" ] || [ tools/embed_resources.cpp -nt "$embedder" ]; then
    c++ -std=c++20 -O2 -I. tools/embed_resources.cpp -o "$embedder"
fi

emcmake cmake -S . -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMARIVANE_WEB_EMBED="$embedder" \
    -DMARIVANE_WEB_XMP="$root/deps/xmp" -DMARIVANE_WEB_SITE="$root/site" > /dev/null
cmake --build "$root/build" -j"$jobs"

total=0
for file in "$root"/site/*; do
    total=$((total + $(gzip -9c "$file" | wc -c)))
done
echo "build-web: wrote $root/site ($total bytes gzip-compressed)"

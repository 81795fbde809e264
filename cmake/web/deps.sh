# The web build's library: libxmp from the Debian source of the Linux build's own
# package, compiled to WebAssembly into build-wasm/deps/xmp (include/ and lib/),
# where cmake/web/web.cmake looks for it. Its .built is the cache's key, its
# .sources what it was built from.
# Usage: source it, then `web_deps JOBS`.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/debian_sources.sh"

web_libraries=(libxmp-dev)
web_deps_root=$(realpath -m "$(dirname "${BASH_SOURCE[0]}")/../../build-wasm/deps")

web_deps_key() {
    local versions
    versions=$(debian_source_versions "${web_libraries[@]}") || return 1
    # shellcheck disable=SC2086
    debian_cache_key emcc "${BASH_SOURCE[0]}" $versions
}

web_deps() { # jobs
    local prefix=$web_deps_root/xmp work=$web_deps_root/work key tree
    key=$(web_deps_key) || return 1
    if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$key" ]; then return 0; fi
    rm -rf "$prefix" "$work"
    tree=$(debian_source_tree "$web_deps_root" "$(debian_source_versions "${web_libraries[@]}")") || return 1
    echo "build-web: building $(cat "$tree/.version") for WebAssembly"
    cp -a "$tree" "$work"
    # The intro's module comes from memory: no depackers, no ProWizard converters.
    # emcc's optimiser needs acorn, which Debian keeps where a Node from elsewhere does not look.
    (cd "$work" && export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs &&
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --enable-static \
            --disable-shared --disable-depackers --disable-prowizard CFLAGS="-O2 -ffile-prefix-map=$work=." &&
        emmake make ${1:+-j"$1"} && emmake make install) > "$work.log" 2>&1 ||
        { echo "build-web: libxmp failed; the end of $work.log:" >&2; tail -n 40 "$work.log" >&2; return 1; }
    cp "$tree/.version" "$prefix/.sources"
    echo "$key" > "$prefix/.built"
}

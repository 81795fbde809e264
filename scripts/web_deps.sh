# The web build's dependency: libxmp from Debian's source package, compiled to
# WebAssembly once and kept in build-wasm/deps. Sourced by build-web.

# Writes deb-src entries for the Debian archive that apt already uses: every
# source whose suite is this release's own (the host names come from the
# machine's own configuration, at run time).
write_source_entries() { # apt's parts folder: deb822 entries into a .sources file, one-line ones into a .list
    local codename parts=$1
    local target=$parts/debian-src.sources lines=$parts/debian-src.list
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    : > "$target"
    : > "$lines"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" '
            function flush() {
                if (stanza != "" && types ~ /(^| )deb( |$)/ && suites_ok) {
                    gsub(/\nTypes:[^\n]*/, "\nTypes: deb-src", stanza)
                    gsub(/\nSuites:[^\n]*/, "\nSuites: " codename, stanza)
                    printf "%s\n\n", substr(stanza, 2)
                }
                stanza = ""; types = ""; suites_ok = 0
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types) }
            /^Suites:/ { for (i = 2; i <= NF; ++i) if ($i == codename) suites_ok = 1 }
            { stanza = stanza "\n" $0 }
            END { flush() }' "$file" >> "$target"
    done
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        awk -v codename="$codename" '$1 == "deb" {
                for (i = 2; i <= NF; ++i) if ($i == codename) { $1 = "deb-src"; print; break }
            }' "$list" >> "$lines"
    done
    # apt reads an empty file of either kind as an error.
    [ -s "$target" ] || rm -f "$target"
    [ -s "$lines" ] || rm -f "$lines"
    [ -f "$target" ] || [ -f "$lines" ]
}

# Unpacks Debian's libxmp source into $1 (apt's own lists and configuration untouched).
fetch_xmp_source() { # deps folder
    local deps=$1 apt_dir=$1/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
    if ! write_source_entries "$apt_dir/parts"; then
        echo "build-web: no Debian archive found in apt's sources" >&2
        return 1
    fi
    local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
                   -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache=""
                   -o APT::Sandbox::User=root -o Debug::NoLocking=1)
    apt-get "${options[@]}" -qq update
    (cd "$deps" && apt-get "${options[@]}" -qq source libxmp)
}

# Builds the static libxmp for WebAssembly into $1/xmp (include/ and lib/).
build_xmp() { # deps folder
    local deps=$1
    [ -f "$deps/xmp/lib/libxmp.a" ] && return 0
    rm -rf "$deps"/libxmp-* "$deps"/libxmp_* "$deps/xmp"
    fetch_xmp_source "$deps"
    local source
    source=$(find "$deps" -maxdepth 1 -type d -name 'libxmp-*' | head -n 1)
    [ -n "$source" ] || { echo "build-web: the libxmp source did not unpack" >&2; return 1; }
    (cd "$source" &&
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$deps/xmp" --enable-static \
            --disable-shared --disable-depackers --disable-prowizard CFLAGS="-O2" > "$deps/xmp-configure.log" 2>&1 &&
        emmake make -j"${jobs:-4}" > "$deps/xmp-make.log" 2>&1 &&
        emmake make install > "$deps/xmp-install.log" 2>&1)
}

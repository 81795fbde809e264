# The libraries the Windows programs link statically (zlib, libpng, SDL2, libxmp),
# built from the Debian sources of the Linux build's own packages into
# build-win/deps/ARCH, which the toolchain files name as the prefix. Its .built is
# the cache's key, its .sources what it was built from.
# Usage: source it, then `windows_deps ARCH JOBS`.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/debian_sources.sh"

# In the order they are built: libpng needs zlib.
windows_libraries=(zlib1g-dev libpng-dev libsdl2-dev libxmp-dev)
windows_deps_root=$(realpath -m "$(dirname "${BASH_SOURCE[0]}")/../../build-win/deps")

windows_deps_key() { # arch
    local versions
    versions=$(debian_source_versions "${windows_libraries[@]}") || return 1
    # shellcheck disable=SC2086
    debian_cache_key "$1-w64-mingw32-gcc-posix" "${BASH_SOURCE[0]}" $versions "toolchain: $(sha1sum < "$(dirname "${BASH_SOURCE[0]}")/mingw.cmake" | cut -c1-12)"
}

cmake_dep() { # source tree, build folder, extra arguments...
    local tree=$1 build=$2
    shift 2
    cmake -S "$tree" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$deps_toolchain" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DMARIVANE_WINDOWS_PREFIX="$deps_prefix" "$@" > "$build.log" 2>&1
}

build_zlib() { # tree, build folder
    local build=$2
    cmake_dep "$1" "$build" && cmake --build "$build" ${deps_jobs:+-j"$deps_jobs"} --target zlibstatic >> "$build.log" 2>&1 || return 1
    # Only the static library: zlib's install rule would want the DLL as well.
    mkdir -p "$deps_prefix/lib" "$deps_prefix/include"
    cp "$build/libzlibstatic.a" "$deps_prefix/lib/libz.a"
    cp "$1/zlib.h" "$build/zconf.h" "$deps_prefix/include/"
}

build_libpng1.6() { # tree, build folder
    local build=$2
    cmake_dep "$1" "$build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
              -DZLIB_LIBRARY="$deps_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps_prefix/include" &&
        cmake --build "$build" ${deps_jobs:+-j"$deps_jobs"} >> "$build.log" 2>&1 && cmake --install "$build" >> "$build.log" 2>&1
}

build_libsdl2() { # tree, build folder
    local build=$2
    cmake_dep "$1" "$build" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF &&
        cmake --build "$build" ${deps_jobs:+-j"$deps_jobs"} >> "$build.log" 2>&1 && cmake --install "$build" >> "$build.log" 2>&1
}

build_libxmp() { # tree, build folder
    local build=$2
    rm -rf "$build"
    cp -a "$1" "$build"
    # The intro loads its own module from memory: no depackers, no ProWizard converters.
    (cd "$build" && ./configure --host="$deps_triple" --prefix="$deps_prefix" --enable-static --disable-shared \
            --disable-depackers --disable-prowizard &&
        make ${deps_jobs:+-j"$deps_jobs"} && make install) > "$build.log" 2>&1
}

windows_deps() { # arch, jobs
    local arch=$1 key
    deps_jobs=$2
    deps_triple=$arch-w64-mingw32
    deps_toolchain=$(realpath "$(dirname "${BASH_SOURCE[0]}")/mingw-$arch.cmake")
    deps_prefix=$windows_deps_root/$arch
    key=$(windows_deps_key "$arch") || return 1
    if [ -f "$deps_prefix/.built" ] && [ "$(cat "$deps_prefix/.built")" = "$key" ]; then return 0; fi
    local work=$windows_deps_root/work-$arch entry name tree
    rm -rf "$deps_prefix" "$work"
    mkdir -p "$work" "$deps_prefix"
    for entry in $(debian_source_versions "${windows_libraries[@]}"); do
        name=${entry%%=*}
        tree=$(debian_source_tree "$windows_deps_root" "$entry") || return 1
        echo "build-windows: building $(cat "$tree/.version") for $arch"
        cat "$tree/.version" >> "$deps_prefix/.sources"
        "build_$name" "$tree" "$work/$name" ||
            { echo "build-windows: $name failed; the end of $work/$name.log:" >&2
              tail -n 40 "$work/$name.log" >&2; return 1; }
    done
    echo "$key" > "$deps_prefix/.built"
}

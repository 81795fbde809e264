# Builds the libraries the Windows programs link statically (zlib, libpng, SDL2,
# libxmp) from Debian's source packages, the same versions the Linux build uses,
# into a prefix that is kept between runs.
# Usage: source it, then `build_deps ARCH DEPS_FOLDER TOOLCHAIN_FILE JOBS`.

source "$(dirname "${BASH_SOURCE[0]}")/sources.sh"

deps_versions=(zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5 libsdl2=2.26.5+dfsg-1 libxmp=4.5.0-2)

# The unpacked tree of one source package, patches applied.
unpack_source() { # package=version
    local name=${1%%=*} version=${1#*=}
    local upstream=${version#*:}
    upstream=${upstream%-*}
    local tree=$deps_src/$name-$upstream
    if [ ! -d "$tree" ]; then
        fetch_source "$deps_root/apt" "$deps_src" "$1" || return 1
        (cd "$deps_src" && dpkg-source -x "${name}_${version#*:}.dsc" > "$name.unpack.log" 2>&1) ||
            { cat "$deps_src/$name.unpack.log" >&2; return 1; }
    fi
    echo "$tree"
}

cmake_dep() { # source tree, build folder, extra arguments...
    local tree=$1 build=$2
    shift 2
    cmake -S "$tree" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$deps_toolchain" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DMARIVANE_WINDOWS_PREFIX="$deps_prefix" "$@" > "$build.log" 2>&1
}

build_zlib() { # tree, build folder
    local build=$2
    cmake_dep "$1" "$build" && cmake --build "$build" -j"$deps_jobs" --target zlibstatic >> "$build.log" 2>&1 || return 1
    # Only the static library: zlib's install rule would want the DLL as well.
    mkdir -p "$deps_prefix/lib" "$deps_prefix/include"
    cp "$build/libzlibstatic.a" "$deps_prefix/lib/libz.a"
    cp "$1/zlib.h" "$build/zconf.h" "$deps_prefix/include/"
}

build_libpng() { # tree, build folder
    local build=$2
    cmake_dep "$1" "$build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
              -DZLIB_LIBRARY="$deps_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps_prefix/include" &&
        cmake --build "$build" -j"$deps_jobs" >> "$build.log" 2>&1 && cmake --install "$build" >> "$build.log" 2>&1
}

build_sdl2() { # tree, build folder
    local build=$2
    cmake_dep "$1" "$build" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF &&
        cmake --build "$build" -j"$deps_jobs" >> "$build.log" 2>&1 && cmake --install "$build" >> "$build.log" 2>&1
}

build_libxmp() { # tree, build folder
    local build=$2
    rm -rf "$build"
    cp -a "$1" "$build"
    (cd "$build" && ./configure --host="$deps_triple" --prefix="$deps_prefix" --enable-static --disable-shared &&
        make -j"$deps_jobs" && make install) > "$build.log" 2>&1
}

build_deps() { # arch, deps folder, toolchain file, jobs
    deps_triple=$1-w64-mingw32
    deps_root=$(realpath -m "$2")
    deps_toolchain=$(realpath "$3")
    deps_jobs=$4
    deps_src=$deps_root/src
    deps_work=$deps_root/work-$1
    deps_prefix=$deps_root/$1
    # The cache is good while the versions and the compiler are the same.
    local key
    key="${deps_versions[*]} $("$deps_triple-gcc-posix" --version | head -n1) $(sha1sum "${BASH_SOURCE[0]}" | cut -c1-12)"
    if [ -f "$deps_prefix/.built" ] && [ "$(cat "$deps_prefix/.built")" = "$key" ]; then return 0; fi
    rm -rf "$deps_prefix" "$deps_work"
    mkdir -p "$deps_src" "$deps_work" "$deps_prefix"
    local entry name tree
    for entry in "${deps_versions[@]}"; do
        name=${entry%%=*}
        tree=$(unpack_source "$entry") || { echo "build-windows: cannot fetch $entry" >&2; return 1; }
        echo "build-windows: building $name for $1"
        case $name in
            zlib) build_zlib "$tree" "$deps_work/$name" ;;
            libpng1.6) build_libpng "$tree" "$deps_work/$name" ;;
            libsdl2) build_sdl2 "$tree" "$deps_work/$name" ;;
            libxmp) build_libxmp "$tree" "$deps_work/$name" ;;
        esac || { echo "build-windows: $name failed; the end of $deps_work/$name.log:" >&2
                  tail -n 40 "$deps_work/$name.log" >&2; return 1; }
    done
    echo "$key" > "$deps_prefix/.built"
}

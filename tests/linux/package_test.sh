#!/usr/bin/env bash
# The Debian packages of a Linux cross build (./build-linux-cross ARCH), marivane and
# marivane-capture: named and marked for their architecture, each one's program built
# for that processor, its Depends covering every library it needs (from the target's
# installed packages, as dpkg-shlibdeps read them), nothing for lintian to say, the
# checks every build's packages pass (package_checks.sh: the intro's Depends without
# FFmpeg, the copyrights, each installing alone), and the programs starting under
# qemu.
#   package_test.sh ARCH CROSS_BUILD_DIR VERSION
set -u
arch=$1
build=$(realpath "$2")
version=$3
here=$(dirname "$0")
source "$here/../e2e/xvfb.sh"
source "$here/../packaging/package_checks.sh"
declare -A machine=([arm64]=AArch64 [armhf]=ARM)
declare -A triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
packages=(marivane marivane-capture)

declare -A deb_of=()
for package in "${packages[@]}"; do
    debs=("$build/${package}_$version"-*_"$arch".deb)
    deb_of[$package]=${debs[0]}
    [ -f "${deb_of[$package]}" ] || { fail "no ${package}_${version}-*_$arch.deb in $build"; finish; exit 1; }
    echo "$(basename "${deb_of[$package]}"): $(stat -c %s "${deb_of[$package]}") bytes"
done
field() { dpkg-deb -f "${deb_of[$1]}" "$2"; }

for package in "${packages[@]}"; do
    [ "$(field "$package" Architecture)" = "$arch" ] && pass "$package's Architecture: $arch" ||
        fail "$package's Architecture: $(field "$package" Architecture)"
    depends=$(field "$package" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
    mkdir -p "$work/unpacked"
    dpkg-deb -x "${deb_of[$package]}" "$work/unpacked/$package"
    file="$work/unpacked/$package/usr/games/$package"
    header=$(readelf -hW "$file" 2> /dev/null)
    grep -qE "Machine: +${machine[$arch]}\$" <<< "$header" && pass "$package is an ${machine[$arch]} program" \
        || fail "$package: $(grep Machine: <<< "$header")"
    [ "$arch" != armhf ] || grep -q 'hard-float ABI' <<< "$header" || fail "$package is not built for hard floats"
    # Each library it needs is in the target's multiarch folders, and its package in Depends.
    needed=$(needed_libraries "$file")
    [ -n "$needed" ] || fail "$package needs no library?"
    for soname in $needed; do
        owner=$(dpkg-query -S "/lib/${triplet[$arch]}/$soname" "/usr/lib/${triplet[$arch]}/$soname" 2> /dev/null | head -n 1)
        owner=${owner%%:*}
        if [ -z "$owner" ]; then
            fail "$package needs $soname, which no installed $arch package has"
        elif ! grep -qxF "$owner" <<< "$depends"; then
            fail "$package needs $soname from $owner, which Depends does not name: $(field "$package" Depends)"
        fi
    done
    pass "$package's Depends covers its libraries: $(field "$package" Depends)"
done

before=$failures
for package in "${packages[@]}"; do
    check_copyright "$work/unpacked/$package/usr" "$package" "$work/unpacked/$package/usr/games/$package"
done
check_intro_without_ffmpeg "${deb_of[marivane]}"
check_each_installs_alone "${deb_of[marivane]}" "${deb_of[marivane-capture]}"
[ "$failures" -ne "$before" ] || pass "the copyrights, the intro's Depends without FFmpeg, each installing alone"

# The same tags as the native packages (install_test.sh): none, the overrides aside.
lintian --info --pedantic --fail-on error,warning "${deb_of[@]}" > "$work/lintian.log" 2>&1 &&
    ! grep -qE '^[EWIP]: ' "$work/lintian.log" && pass "lintian has nothing to say" \
    || fail "lintian: $(cat "$work/lintian.log")"

for package in "${packages[@]}"; do
    shown=$("$build/emulated" "$work/unpacked/$package/usr/games/$package" --version 2>&1)
    grep -qF "$version" <<< "$shown" && pass "$package --version under qemu: $shown" || fail "$package --version: $shown"
done
finish

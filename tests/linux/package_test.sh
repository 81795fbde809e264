#!/usr/bin/env bash
# The Debian package of a Linux cross build (./build-linux-cross ARCH): named and
# marked for its architecture, its programs built for that processor, its Depends
# covering every library they need (from the target's installed packages, as
# dpkg-shlibdeps read them), nothing for lintian to say, and its programs starting
# under qemu.
#   package_test.sh ARCH CROSS_BUILD_DIR VERSION
set -u
arch=$1
build=$(realpath "$2")
version=$3
source "$(dirname "$0")/../e2e/xvfb.sh"
declare -A machine=([arm64]=AArch64 [armhf]=ARM)
declare -A triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)

debs=("$build"/marivane_"$version"-*_"$arch".deb)
deb=${debs[0]}
[ -f "$deb" ] || { fail "no marivane_${version}-*_$arch.deb in $build"; finish; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Architecture)" = "$arch" ] && pass "Architecture: $arch" || fail "Architecture: $(field Architecture)"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')

dpkg-deb -x "$deb" "$work/unpacked"
for program in marivane marivane-capture; do
    file="$work/unpacked/usr/games/$program"
    header=$(readelf -hW "$file" 2> /dev/null)
    grep -qE "Machine: +${machine[$arch]}\$" <<< "$header" && pass "$program is an ${machine[$arch]} program" \
        || fail "$program: $(grep Machine: <<< "$header")"
    [ "$arch" != armhf ] || grep -q 'hard-float ABI' <<< "$header" || fail "$program is not built for hard floats"
    # Each library it needs is in the target's multiarch folders, and its package in Depends.
    needed=$(readelf -dW "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$needed" ] || fail "$program needs no library?"
    for soname in $needed; do
        owner=$(dpkg-query -S "/lib/${triplet[$arch]}/$soname" "/usr/lib/${triplet[$arch]}/$soname" 2> /dev/null | head -n 1)
        owner=${owner%%:*}
        if [ -z "$owner" ]; then
            fail "$program needs $soname, which no installed $arch package has"
        elif ! grep -qxF "$owner" <<< "$depends"; then
            fail "$program needs $soname from $owner, which Depends does not name: $(field Depends)"
        fi
    done
done
pass "Depends covers the libraries: $(field Depends)"

# The same tags as the native package (install_test.sh): none, the overrides aside.
lintian --info --pedantic --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 &&
    ! grep -qE '^[EWIP]: ' "$work/lintian.log" && pass "lintian has nothing to say" \
    || fail "lintian: $(cat "$work/lintian.log")"

for program in marivane marivane-capture; do
    shown=$("$build/emulated" "$work/unpacked/usr/games/$program" --version 2>&1)
    grep -qF "$version" <<< "$shown" && pass "$program --version under qemu: $shown" || fail "$program --version: $shown"
done
finish

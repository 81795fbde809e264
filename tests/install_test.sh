#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there, then builds
# the Debian package and checks its control data and contents, that its Depends
# covers every library the programs load, and what lintian and appstreamcli say of
# it; and that no package is made without dpkg-shlibdeps. With "hardened" (the
# optimised builds without sanitizers) the programs must also carry Debian's
# hardening features. APP_ID is the application's reverse-DNS name.
#   install_test.sh BUILD_DIR hardened|plain APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
hardening=$2
app_id=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

need() { # program: the test cannot run without it
    command -v "$1" > /dev/null || { echo "FAIL: $1 is not installed" >&2; exit 1; }
}
need desktop-file-validate
need dpkg-deb
need cpack
need lintian
need python3
need nm
need readelf
need objdump
need ldd
need appstreamcli

# Width and height from a PNG's IHDR, as "WxH".
png_size() {
    local bytes
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' \n' ' ')
    read -r w1 w2 w3 w4 h1 h2 h3 h4 <<< "$bytes"
    echo "$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))x$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
}

icon_sizes=(16 32 48 64 128 256)
# The drawn image each icon size is blown up from: the largest that divides it.
declare -A icon_drawn_at=([48]=16 [64]=32 [128]=32 [256]=32)

check_icons() { # icon theme folder
    local theme=$1
    for size in "${icon_sizes[@]}"; do
        local icon="$theme/${size}x${size}/apps/marivane.png"
        if [ ! -f "$icon" ]; then
            fail "the ${size}x${size} icon is missing"
        elif [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
            fail "the ${size}x${size} icon is not a PNG"
        elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
            fail "the ${size}x${size} icon is $(png_size "$icon")"
        elif [ -n "${icon_drawn_at[$size]:-}" ]; then
            local drawn="$theme/${icon_drawn_at[$size]}x${icon_drawn_at[$size]}/apps/marivane.png"
            python3 "$here/png_blowup.py" "$drawn" "$icon" ||
                fail "the ${size}x${size} icon is not the ${icon_drawn_at[$size]}-pixel one blown up sharply"
        fi
    done
    # The two drawn sizes are drawings of their own.
    if python3 "$here/png_blowup.py" "$theme/16x16/apps/marivane.png" "$theme/32x32/apps/marivane.png" > /dev/null; then
        fail "the 32x32 icon is the 16-pixel one enlarged, not its own drawing"
    fi
}

# The installed tree under ROOT/PREFIX: programs, desktop entry, icons, manual pages,
# licence and changelog.
check_tree() { # root prefix
    local root=$1 prefix=$2 base="$1$2"
    for program in marivane marivane-capture; do
        [ -x "$base/games/$program" ] || fail "$prefix/games/$program is missing or not executable"
    done
    local entry="$base/share/applications/$app_id.desktop"
    if [ -f "$entry" ]; then
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
        grep -qxF "Exec=$prefix/games/marivane" "$entry" ||
            fail "the desktop entry does not start $prefix/games/marivane: $(grep '^Exec=' "$entry")"
        grep -qx 'Icon=marivane' "$entry" || fail "the desktop entry does not name the icon marivane"
        grep -q '^Categories=.*Game;.*Amusement;' "$entry" || fail "the desktop entry is not in Games/Amusement"
        # The program ends the launch's busy cursor itself (on X) once its window shows.
        grep -qx 'StartupNotify=true' "$entry" || fail "the desktop entry does not ask for startup notification"
    else
        fail "$prefix/share/applications/$app_id.desktop is missing"
    fi
    check_metainfo "$base"
    check_icons "$base/share/icons/hicolor"
    for page in marivane marivane-capture; do
        local file
        file=$(ls "$base/share/man/man6/$page.6"* 2> /dev/null | head -1)
        if [ -z "$file" ]; then
            fail "the manual page $page.6 is missing"
            continue
        fi
        if command -v groff > /dev/null; then
            local warnings
            warnings=$( { if [[ $file == *.gz ]]; then gzip -dc "$file"; else cat "$file"; fi; } |
                        groff -man -ww -z 2>&1 || true)
            [ -z "$warnings" ] || fail "groff warns about $page.6: $warnings"
        fi
    done
    for doc in copyright changelog.Debian.gz README.md.gz; do
        [ -f "$base/share/doc/marivane/$doc" ] || fail "$prefix/share/doc/marivane/$doc is missing"
    done
}

# The AppStream metainfo under the application's name, launching its desktop entry,
# as appstreamcli finds it in the tree (with the desktop entry it names). The one
# remark allowed is that the name's top-level domain is not a known one: .invalid,
# as the project has no domain of its own.
check_metainfo() { # installed prefix
    local file="$1/share/metainfo/$app_id.metainfo.xml" report
    if [ ! -f "$file" ]; then
        fail "the metainfo share/metainfo/$app_id.metainfo.xml is missing"
        return
    fi
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$file" ||
        fail "the metainfo does not launch $app_id.desktop"
    report=$(appstreamcli validate-tree --no-net --pedantic --explain "$1" 2>&1) ||
        fail "appstreamcli rejects the metainfo: $report"
    if grep -E '^ *[EWIP]: ' <<< "$report" | grep -vE "^ *I: $app_id:[0-9]+: cid-maybe-not-rdns " > /dev/null; then
        fail "appstreamcli remarks on the metainfo: $report"
    fi
}

# Each library a program needs (its NEEDED entries), found where the loader finds
# it, belongs to an installed package that the Depends list names.
check_needed_in_depends() { # program, the package names in Depends (one a line)
    local program=$1 depended=$2 name resolved soname path owner checked=0
    name=$(basename "$program")
    resolved=$(ldd "$program") || { fail "ldd cannot read $name"; return; }
    for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
        checked=$((checked + 1))
        path=$(awk -v soname="$soname" '$1 == soname && $2 == "=>" { print $3 }' <<< "$resolved")
        if [ -z "$path" ] || [ "$path" = not ]; then
            fail "$name needs $soname, which the loader does not find"
            continue
        fi
        owner=$(library_package "$path")
        if [ -z "$owner" ]; then
            fail "$name needs $path ($soname), which no installed package has"
        elif ! grep -qxF "$owner" <<< "$depended"; then
            fail "$name needs $soname, from $owner, which Depends does not name: $(field Depends)"
        fi
    done
    [ "$checked" -gt 0 ] || fail "objdump finds no NEEDED library in $name"
}

# The package (without its architecture) that has a library, as dpkg knows the file:
# with /usr merged, the loader's path and the package's may differ by /usr.
library_package() { # path
    local real candidate owner
    real=$(readlink -f "$1")
    for candidate in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr$1" "/usr$real"; do
        owner=$(dpkg-query -S "$candidate" 2> /dev/null | head -1) || continue
        [ -n "$owner" ] || continue
        owner=${owner%%: /*}  # "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6"
        owner=${owner%%,*}
        echo "${owner%%:*}"
        return
    done
}

# What lintian does not see for itself: the hardening features in the ELF file.
check_hardened() { # program
    local program=$1 name symbols
    name=$(basename "$1")
    symbols=$(nm -D "$program")
    readelf -hW "$program" | grep -qE 'Type: +DYN' || fail "$name is not position-independent"
    readelf -lW "$program" | grep -qw GNU_RELRO || fail "$name has no RELRO segment"
    readelf -dW "$program" | grep -qE '\(FLAGS(_1)?\).*\bNOW\b' || fail "$name is not bound at start (-z now)"
    grep -qw __stack_chk_fail <<< "$symbols" || fail "$name is built without the stack protector"
    grep -qE ' __[a-z]+_chk(@|$)' <<< "$symbols" || fail "$name calls no fortified libc function"
}

# The installed capture tool works on its own (resources built in): a short capture.
check_capture_runs() { # binary
    "$1" --help > /dev/null || fail "$1 --help fails"
    "$1" --out "$work/frames" --frames 3 --start-time 1000000000 > /dev/null ||
        fail "$1 cannot capture"
    [ -f "$work/frames/frame_000003.png" ] || fail "$1 wrote no frames"
    rm -rf "$work/frames"
}

# 1. cmake --install into a temporary prefix.
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log" >&2; exit 1; }
check_tree "" "$work/prefix"
check_capture_runs "$work/prefix/games/marivane-capture"
expected_files="^\\./(games/marivane(-capture)?|share/applications/${app_id//./\\.}\\.desktop"
expected_files+="|share/metainfo/${app_id//./\\.}\\.metainfo\\.xml"
expected_files+='|share/icons/hicolor/(16x16|32x32|48x48|64x64|128x128|256x256)/apps/marivane\.png'
expected_files+='|share/man/man6/marivane(-capture)?\.6(\.gz)?|share/doc/marivane/(copyright|changelog\.Debian\.gz|README\.md\.gz)'
expected_files+='|share/lintian/overrides/marivane)$'
unexpected=$(cd "$work/prefix" && find . -type f | grep -v -E "$expected_files" || true)
[ -z "$unexpected" ] || fail "unexpected installed files: $unexpected"

# 2. The Debian package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
shopt -s nullglob
debs=("$work/package"/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
    fail "cpack made ${#debs[@]} packages"
    exit 1
fi
deb=${debs[0]}
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = marivane ] || fail "the package is called '$(field Package)'"
[ "$(field Section)" = games ] || fail "the section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the architecture is '$(field Architecture)'"
[ -n "$(field Version)" ] || fail "the package has no version"
[ -n "$(field Description)" ] || fail "the package has no description"
depended=$(field Depends | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//')
contents=$(dpkg-deb -c "$deb")
for path in ./usr/games/marivane ./usr/games/marivane-capture ./usr/share/applications/$app_id.desktop \
            ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/doc/marivane/copyright \
            ./usr/share/doc/marivane/changelog.Debian.gz ./usr/share/doc/marivane/README.md.gz; do
    grep -qE " $path\$" <<< "$contents" || fail "the package lacks $path"
done
for size in "${icon_sizes[@]}"; do
    path=./usr/share/icons/hicolor/${size}x${size}/apps/marivane.png
    grep -qE " $path\$" <<< "$contents" || fail "the package lacks $path"
done
grep -qE ' \./usr/share/man/man6/marivane\.6(\.gz)?$' <<< "$contents" || fail "the package lacks marivane.6"
grep -qE ' \./usr/share/man/man6/marivane-capture\.6(\.gz)?$' <<< "$contents" || fail "the package lacks marivane-capture.6"
if grep -E '^[-d]' <<< "$contents" | grep -vE ' root/root ' > /dev/null; then
    fail "files in the package are not owned by root"
fi

# What the package unpacks to is the same tree, and its programs run.
dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked" /usr
check_capture_runs "$work/unpacked/usr/games/marivane-capture"
for program in marivane marivane-capture; do
    check_needed_in_depends "$work/unpacked/usr/games/$program" "$depended"
done

# Without dpkg-shlibdeps (dpkg-dev) cpack makes no package, and says what to install.
# It is hidden behind a file that cannot be run, in a mount namespace of its own.
shlibdeps=$(command -v dpkg-shlibdeps)
if [ -n "$shlibdeps" ] && unshare --mount --propagation private true 2> /dev/null; then
    : > "$work/not-a-program"
    status=0
    unshare --mount --propagation private sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
        "$work/not-a-program" "$shlibdeps" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/no-shlibdeps" \
        > "$work/no-shlibdeps.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ] || compgen -G "$work/no-shlibdeps/*.deb" > /dev/null; then
        fail "cpack makes a package without dpkg-shlibdeps: $(cat "$work/no-shlibdeps.log")"
    elif ! grep -qw 'dpkg-dev' "$work/no-shlibdeps.log"; then
        fail "cpack without dpkg-shlibdeps does not say to install dpkg-dev: $(cat "$work/no-shlibdeps.log")"
    fi
else
    echo "not checked: a package made without dpkg-shlibdeps (no mount namespace can be made here)"
fi

# 3. lintian, pedantic tags too: nothing to say (the overrides aside), but for the
# hardening tags of a build that is not hardened (Debug, the sanitizers).
lintian_status=0
lintian --info --pedantic --fail-on error,warning "$deb" > "$work/lintian.log" 2> "$work/lintian.err" ||
    lintian_status=$?
tags=$(grep -E '^[EWIP]: ' "$work/lintian.log" || true)
[ "$hardening" = hardened ] || tags=$(grep -vE '^[IP]: marivane: hardening-' <<< "$tags" || true)
if [ "$lintian_status" -ne 0 ] || [ -n "$tags" ]; then
    fail "lintian rejects the package (status $lintian_status):
$(cat "$work/lintian.log" "$work/lintian.err")"
fi
if [ "$hardening" = hardened ]; then
    if grep -E '^.: marivane: hardening-' "$work/lintian.log"; then
        fail "the programs lack hardening features lintian checks"
    fi
    for program in marivane marivane-capture; do
        check_hardened "$work/unpacked/usr/games/$program"
    done
fi

if [ "$failures" -ne 0 ]; then
    echo "$info" >&2
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install and package checks passed: $(basename "$deb")"

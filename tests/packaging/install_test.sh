#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there, then builds
# the two Debian packages, marivane (the intro) and marivane-capture, and checks each
# one's control data and contents, that its Depends covers every library its program
# loads, what lintian and appstreamcli say of them, and what package_checks.sh checks
# of every build's packages (the intro's Depends without FFmpeg, each one's
# copyright, each installing alone); and that no package is made without
# dpkg-shlibdeps. With "hardened" (the optimised builds without sanitizers) the
# programs must also carry Debian's hardening features. APP_ID is the application's
# reverse-DNS name.
#   install_test.sh BUILD_DIR hardened|plain APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
hardening=$2
app_id=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/package_checks.sh"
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

# What each package installs under ROOT/PREFIX: the intro with its desktop entry,
# metainfo and icons, the capture tool; each with its manual page and its own
# documentation folder.
check_intro_tree() { # root prefix
    local root=$1 prefix=$2 base="$1$2"
    [ -x "$base/games/marivane" ] || fail "$prefix/games/marivane is missing or not executable"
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
    check_screensaver_hack "$base"
    check_man_page "$base" marivane
    check_package_docs "$base" marivane
}

# The X screensaver's hack: the intro itself where the daemon runs hacks, and its
# settings file in the daemon's format, whose every option the intro takes.
check_screensaver_hack() { # installed prefix
    local hack="$1/libexec/xscreensaver/marivane" settings="$1/share/xscreensaver/config/marivane.xml" said
    if [ ! -x "$hack" ]; then
        fail "libexec/xscreensaver/marivane is missing or not executable"
    elif [ "$(readlink -f "$hack")" != "$(readlink -f "$1/games/marivane")" ] && ! cmp -s "$hack" "$1/games/marivane"; then
        fail "libexec/xscreensaver/marivane is not the intro"
    fi
    if [ ! -f "$settings" ]; then
        fail "share/xscreensaver/config/marivane.xml is missing"
        return
    fi
    said=$(python3 - "$settings" "$1/games/marivane" <<'PY'
import subprocess, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
if root.tag != "screensaver" or root.get("name") != "marivane" or root.get("_label") != "Marivane":
    print("its root is not <screensaver name=\"marivane\" _label=\"Marivane\">")
words = [c.get("arg") for c in root.iter("command")]
words += [b.get(a) for b in root.iter("boolean") for a in ("arg-set", "arg-unset") if b.get(a)]
if "-root" not in words:
    print("no <command arg=\"-root\"/>")
known = subprocess.run([sys.argv[2], "--help"], capture_output=True, text=True).stdout.replace(",", " ").split()
for word in words:
    if word not in known:
        print("it puts %s on the command line, which the intro does not take" % word)
PY
    ) || said="it cannot be read"
    [ -z "$said" ] || fail "share/xscreensaver/config/marivane.xml: $said"
}

check_capture_tree() { # root prefix
    local root=$1 prefix=$2 base="$1$2"
    [ -x "$base/games/marivane-capture" ] || fail "$prefix/games/marivane-capture is missing or not executable"
    check_man_page "$base" marivane-capture
    check_package_docs "$base" marivane-capture
}

check_man_page() { # installed prefix, page
    local file
    file=$(ls "$1/share/man/man6/$2.6"* 2> /dev/null | head -1)
    if [ -z "$file" ]; then
        fail "the manual page $2.6 is missing"
    elif command -v groff > /dev/null; then
        local warnings
        warnings=$( { if [[ $file == *.gz ]]; then gzip -dc "$file"; else cat "$file"; fi; } |
                    groff -man -ww -z 2>&1 || true)
        [ -z "$warnings" ] || fail "groff warns about $2.6: $warnings"
    fi
}

# A package's documentation: the changelog and a README written for
# those who installed it, which points to nothing in the source tree (no links, no
# files of the repository) but to the package's manual page.
check_package_docs() { # installed prefix, package
    local docs="$1/share/doc/$2" file
    for file in changelog.Debian.gz README.gz; do  # and the copyright: check_copyright
        [ -f "$docs/$file" ] || fail "share/doc/$2/$file is missing"
    done
    [ -f "$docs/README.gz" ] || return 0
    local readme
    readme=$(gzip -dc "$docs/README.gz")
    grep -qF "man $2" <<< "$readme" || fail "share/doc/$2/README does not point to the manual page"
    if grep -nE '\]\(|(^|[ (`])(\./|doc/|build/|tests/|packaging/|scripts/)' <<< "$readme"; then
        fail "share/doc/$2/README names files of the source tree (above)"
    fi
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
check_needed_in_depends() { # program, its package
    local program=$1 depended name resolved soname path owner checked=0
    depended=$(depends_names "$2")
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
            fail "$name needs $soname, from $owner, which Depends does not name: $(field "$2" Depends)"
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

# What each package has, relative to its prefix; nothing else is installed.
declare -A package_files=(
    [marivane]="games/marivane|share/applications/${app_id//./\\.}\\.desktop|share/metainfo/${app_id//./\\.}\\.metainfo\\.xml"
    [marivane-capture]="games/marivane-capture")
package_files[marivane]+='|share/icons/hicolor/(16x16|32x32|48x48|64x64|128x128|256x256)/apps/marivane\.png'
package_files[marivane]+='|libexec/xscreensaver/marivane|share/xscreensaver/config/marivane\.xml'
for package in marivane marivane-capture; do
    package_files[$package]+="|share/man/man6/$package\\.6(\\.gz)?|share/lintian/overrides/$package"
    package_files[$package]+="|share/doc/$package/(copyright|changelog\\.Debian\\.gz|README\\.gz)"
done

# 1. cmake --install into a temporary prefix: both packages' files.
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log" >&2; exit 1; }
check_intro_tree "" "$work/prefix"
check_capture_tree "" "$work/prefix"
check_capture_runs "$work/prefix/games/marivane-capture"
for package in marivane marivane-capture; do
    check_copyright "$work/prefix" "$package" "$work/prefix/games/$package"
done
unexpected=$(cd "$work/prefix" && find . -type f |
             grep -v -E "^\./(${package_files[marivane]}|${package_files[marivane-capture]})\$" || true)
[ -z "$unexpected" ] || fail "unexpected installed files: $unexpected"

# 2. The Debian packages, one for each program with what goes with it.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
shopt -s nullglob
declare -A deb_of=()
for deb in "$work/package"/*.deb; do
    deb_of[$(dpkg-deb -f "$deb" Package)]=$deb
done
if [ ${#deb_of[@]} -ne 2 ] || [ -z "${deb_of[marivane]:-}" ] || [ -z "${deb_of[marivane-capture]:-}" ]; then
    fail "cpack made $(cd "$work/package" && echo *.deb), not marivane and marivane-capture"
    exit 1
fi
field() { dpkg-deb -f "${deb_of[$1]}" "$2"; }
# The package names in a package's Depends, one a line.
depends_names() { field "$1" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//'; }
for package in marivane marivane-capture; do
    deb=${deb_of[$package]}
    [ "$(field $package Section)" = games ] || fail "$package's section is '$(field $package Section)'"
    [ "$(field $package Architecture)" = "$(dpkg --print-architecture)" ] ||
        fail "$package's architecture is '$(field $package Architecture)'"
    [ -n "$(field $package Version)" ] || fail "$package has no version"
    [ -n "$(field $package Description)" ] || fail "$package has no description"
    contents=$(dpkg-deb -c "$deb")
    if grep -E '^[-d]' <<< "$contents" | grep -vE ' root/root ' > /dev/null; then
        fail "files in $package are not owned by root"
    fi
    strays=$(awk '$1 !~ /^d/ { print $6 }' <<< "$contents" | grep -vE "^\./usr/(${package_files[$package]})\$" || true)
    [ -z "$strays" ] || fail "$package has files that are not its own: $strays"
    # What it unpacks to, and its program's libraries in its own Depends.
    mkdir -p "$work/unpacked"
    dpkg-deb -x "$deb" "$work/unpacked/$package"
    check_needed_in_depends "$work/unpacked/$package/usr/games/$package" "$package"
    check_copyright "$work/unpacked/$package/usr" "$package" "$work/unpacked/$package/usr/games/$package"
done
[ "$(field marivane Version)" = "$(field marivane-capture Version)" ] ||
    fail "the packages' versions differ: $(field marivane Version), $(field marivane-capture Version)"
check_intro_tree "$work/unpacked/marivane" /usr
check_capture_tree "$work/unpacked/marivane-capture" /usr
check_capture_runs "$work/unpacked/marivane-capture/usr/games/marivane-capture"
check_intro_without_ffmpeg "${deb_of[marivane]}"
check_each_installs_alone "${deb_of[marivane]}" "${deb_of[marivane-capture]}"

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

# 3. lintian, pedantic tags too: nothing to say of either package (the overrides
# aside), but for the hardening tags of a build that is not hardened (Debug, the
# sanitizers).
lintian_status=0
lintian --info --pedantic --fail-on error,warning "${deb_of[@]}" > "$work/lintian.log" 2> "$work/lintian.err" ||
    lintian_status=$?
tags=$(grep -E '^[EWIP]: ' "$work/lintian.log" || true)
[ "$hardening" = hardened ] || tags=$(grep -vE '^[IP]: marivane(-capture)?: hardening-' <<< "$tags" || true)
if [ "$lintian_status" -ne 0 ] || [ -n "$tags" ]; then
    fail "lintian rejects the packages (status $lintian_status):
$(cat "$work/lintian.log" "$work/lintian.err")"
fi
if [ "$hardening" = hardened ]; then
    if grep -E '^.: marivane(-capture)?: hardening-' "$work/lintian.log"; then
        fail "the programs lack hardening features lintian checks"
    fi
    for package in marivane marivane-capture; do
        check_hardened "$work/unpacked/$package/usr/games/$package"
    done
fi

if [ "$failures" -ne 0 ]; then
    for package in marivane marivane-capture; do
        dpkg-deb -I "${deb_of[$package]}" >&2
    done
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install and package checks passed: $(basename "${deb_of[marivane]}") $(basename "${deb_of[marivane-capture]}")"

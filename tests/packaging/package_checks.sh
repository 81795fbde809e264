# What the two Debian packages, marivane (the intro) and marivane-capture, must be
# on every architecture: shared by the native package's checks (install_test.sh) and
# the cross-built ones' (linux/package_test.sh). Sourced; the caller has fail MESSAGE,
# which counts failures, and a folder $work.

# The libraries a program needs (its NEEDED entries), for any architecture.
needed_libraries() { # program
    readelf -dW "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

# Each package's copyright says what its binary is under as built: the capture tool
# linked with FFmpeg's libraries (and through libavcodec with libx264) the GPL, and
# says why; without them, and the intro always, the Expat licence alone.
check_copyright() { # installed prefix, package, its program
    local copyright=$1/share/doc/$2/copyright header ffmpeg
    [ -f "$copyright" ] || { fail "share/doc/$2/copyright is missing"; return 0; }
    header=$(sed '/^$/q' "$copyright")
    ffmpeg=$(needed_libraries "$3" | grep '^libavcodec' || true)
    if [ -n "$ffmpeg" ]; then
        grep -qx 'License: GPL-2+' <<< "$header" ||
            fail "$2's copyright does not put its binary, linked with $ffmpeg, under the GPL"
        grep -q 'libx264' <<< "$header" || fail "$2's copyright does not say why its binary is under the GPL"
    elif grep -qE '^License:|GPL' <<< "$header"; then
        fail "$2's copyright puts a binary that links no FFmpeg library under another licence: $header"
    fi
    grep -qx 'License: Expat' "$copyright" || fail "$2's copyright does not give the sources' Expat licence"
}

# The intro needs none of the capture tool's FFmpeg libraries.
check_intro_without_ffmpeg() { # the intro's package
    local depends ffmpeg
    depends=$(dpkg-deb -f "$1" Depends)
    ffmpeg=$(tr ',|' '\n\n' <<< "$depends" | sed 's/^ *//; s/ .*//' | grep -E '^lib(av|sw|postproc)' || true)
    [ -z "$ffmpeg" ] || fail "the intro's Depends names FFmpeg's libraries: $depends"
}

# Each installs alone into a fresh root, its Depends met without the other; then the
# other beside it, none of their files the same.
check_each_installs_alone() { # the intro's package, the capture tool's
    local deb package
    if ! dpkg_root_can_install; then
        echo "not checked: each package alone in a fresh root (neither root nor a user namespace here)"
        return 0
    fi
    for deb in "$@"; do
        package=$(dpkg-deb -f "$deb" Package)
        if ! dpkg_root_install "$work/root-$package" "$work/dpkg-$package.log" "$deb" ||
           [ "$(dpkg_root_status "$work/root-$package" "$package")" != ii ]; then
            fail "$package does not install alone: $(cat "$work/dpkg-$package.log")"
        fi
    done
    dpkg_root_install "$work/root-$(dpkg-deb -f "$1" Package)" "$work/dpkg-both.log" "$2" ||
        fail "the two packages do not install side by side: $(cat "$work/dpkg-both.log")"
}

# Packages installed into a fresh root with dpkg, to show what each needs:
# the root's dpkg database holds this machine's installed packages (their status and
# file lists, with its architectures) but for ours, and none of their files, so a
# package installs there only if its Depends are met without the others of ours
# and none of its files is another package's. Nothing runs inside the root (the
# packages have no maintainer scripts) and the machine's own dpkg is not touched.
# Sourced; needs root or a user namespace that maps it (unshare -r).
#   dpkg_root_install ROOT LOG DEB...   the packages into ROOT (made if missing)
#   dpkg_root_status ROOT PACKAGE       its dpkg status there, or nothing

our_packages='marivane|marivane-capture'

dpkg_root_make() { # root
    local admin="$1/var/lib/dpkg"
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
    awk -v RS= -v ORS='\n\n' -v ours="^Package: ($our_packages)\n" '$0 !~ ours' /var/lib/dpkg/status > "$admin/status"
    : > "$admin/available"
    [ ! -f /var/lib/dpkg/arch ] || cp /var/lib/dpkg/arch "$admin/arch"
    local lists=() list name
    for list in /var/lib/dpkg/info/*.list; do
        name=${list##*/}
        name=${name%.list}
        [[ ${name%%:*} =~ ^($our_packages)$ ]] || lists+=("$list")
    done
    [ ${#lists[@]} -eq 0 ] || cp "${lists[@]}" "$admin/info/"
}

# dpkg as root, or as root in a user namespace of its own.
dpkg_root_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        unshare --map-root-user "$@"
    fi
}

dpkg_root_can_install() {
    [ "$(id -u)" -eq 0 ] || unshare --map-root-user true 2> /dev/null
}

dpkg_root_install() { # root log deb...
    local root=$1 log=$2
    shift 2
    [ -d "$root/var/lib/dpkg" ] || dpkg_root_make "$root"
    dpkg_root_as_root dpkg --root="$root" --log=/dev/null --no-triggers -i "$@" >> "$log" 2>&1
}

dpkg_root_status() { # root package
    dpkg-query --admindir="$1/var/lib/dpkg" -W -f '${db:Status-Abbrev}' "$2" 2> /dev/null | tr -d ' '
}

# Installs Debian packages into a fresh root with dpkg, to show what each needs:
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

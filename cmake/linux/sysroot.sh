# Unpacks an architecture's library packages into a folder of their own, for a
# cross build whose libraries cannot be installed beside the build machine's (the
# multiarch rule wants one version of libc6 for all; Debian's security archive has
# no s390x). Fetched by apt (the architecture must be known to it) and unpacked by
# dpkg; done again only when the list or a version changes.
#   linux_sysroot ARCH FOLDER PACKAGE...
linux_sysroot() {
    local arch=$1 folder=$2 wanted=() package
    shift 2
    for package in "$@"; do wanted+=("$package:$arch"); done
    local versions
    versions=$(apt-cache policy "${wanted[@]}" | awk '/^[^ ]/ { name = $1 } /Candidate:/ { print name, $2 }')
    [ "$(cat "$folder/.packages" 2> /dev/null)" = "$versions" ] && return 0
    if grep -q '(none)' <<< "$versions"; then
        echo "linux_sysroot: no $arch package for some of them (apt-get update? dpkg --add-architecture $arch?):" >&2
        grep '(none)' <<< "$versions" >&2
        return 1
    fi
    rm -rf "$folder"
    mkdir -p "$folder/.debs"
    (cd "$folder/.debs" && apt-get download "${wanted[@]}") > "$folder/.download.log" 2>&1 ||
        { cat "$folder/.download.log" >&2; return 1; }
    for package in "$folder"/.debs/*.deb; do dpkg-deb -x "$package" "$folder"; done
    rm -rf "$folder/.debs"
    echo "$versions" > "$folder/.packages"
}

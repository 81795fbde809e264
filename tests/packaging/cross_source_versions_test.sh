#!/usr/bin/env bash
# The cross builds' libraries come from the sources of this machine's own packages:
# each recipe asks for the versions apt-cache policy reports installed, its cache
# key follows them (a new security revision rebuilds), and a cache built for them
# was built from them or, where the archive serves none, from an earlier Debian
# revision of the same upstream version. Offline: it reads the recipes, dpkg's and apt's state and the
# caches' records.
#   tests/packaging/cross_source_versions_test.sh SOURCE_FOLDER
set -uo pipefail
root=$(realpath "$1")
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

# recipe | its list of packages | its key function | its compiler | its caches
recipes=(
    "cmake/windows/deps.sh|windows_libraries|windows_deps_key x86_64|x86_64-w64-mingw32-gcc-posix|build-win/deps/x86_64"
    "cmake/windows/deps.sh|windows_libraries|windows_deps_key i686|i686-w64-mingw32-gcc-posix|build-win/deps/i686"
    "cmake/web/deps.sh|web_libraries|web_deps_key|emcc|build-wasm/deps/xmp"
)
all_packages=()
for entry in "${recipes[@]}"; do
    IFS='|' read -r recipe list _ <<< "$entry"
    # shellcheck disable=SC1090
    source "$root/$recipe"
    declare -n packages=$list
    all_packages+=("${packages[@]}")
    unset -n packages
done

# What apt-cache policy says is installed, as SOURCE=VERSION per package (a
# binary-only rebuild adds +bN to the source's version); one call, as each reads
# all of apt's lists.
declare -A installed
while read -r package version; do
    name=$(debian_installed_source "$package" '${source:Package}')
    [ "$version" != "(none)" ] && installed[$package]=${name:-$package}=${version%+b[0-9]*}
done < <(apt-cache policy "${all_packages[@]}" |
         awk '/^[^ ]/ {sub(/:$/, "", $1); package = $1} $1 == "Installed:" {print package, $2}')

# A dpkg-query that reports a new revision of every installed package.
fake_bin=$(mktemp -d)
trap 'rm -rf "$fake_bin"' EXIT
real_dpkg_query=$(command -v dpkg-query)
cat > "$fake_bin/dpkg-query" << EOF
#!/bin/sh
"$real_dpkg_query" "\$@" | sed -E 's/^(ii.*=.*)$/\1+deb99u1/'
EOF
chmod +x "$fake_bin/dpkg-query"

check_cache() { # name, the versions asked for, cache folder
    local name=$1 asked=$2 cache=$3 built_for line wanted
    if [ ! -f "$cache/.built" ]; then
        echo "$name: no cache in $cache"
        return
    fi
    built_for=$(grep -F = "$cache/.built")
    # Its key is not the recipe's (see above), so the build does not reuse it.
    if [ "$built_for" != "$asked" ]; then
        echo "NOTE: $name: $cache was built for" $built_for "while the system has" $asked": the next build rebuilds it"
        return
    fi
    # What the archive served: the version asked for, or where it serves none, an
    # earlier revision of the same upstream version.
    while read -r line; do
        wanted=$(grep "^${line%%=*}=" <<< "$asked")
        if [ -z "$wanted" ] || [ "${line%-*}" != "${wanted%-*}" ] ||
            ! dpkg --compare-versions "${line#*=}" le "${wanted#*=}"; then
            fail "$name: $cache holds $line, which is not the source of" $asked
        elif [ "$line" != "$wanted" ]; then
            echo "NOTE: $name: built from $line: the archive serves no source of $wanted"
        fi
    done < "$cache/.sources"
    [ "$(cut -d= -f1 "$cache/.sources")" = "$(cut -d= -f1 <<< "$asked")" ] ||
        fail "$name: $cache records the sources of" $(cut -d= -f1 "$cache/.sources") "instead of every library"
}

for entry in "${recipes[@]}"; do
    IFS='|' read -r recipe list key_function compiler cache <<< "$entry"
    name="$recipe ($cache)"
    declare -n packages=$list
    expected=""
    for package in "${packages[@]}"; do
        [ -n "${installed[$package]:-}" ] || fail "$name: apt-cache policy has no $package installed"
        expected+=${installed[$package]:-}$'\n'
    done
    asked=$(debian_source_versions "${packages[@]}")
    [ "$asked" = "${expected%$'\n'}" ] ||
        fail "$name: the recipe asks for" $asked "but apt-cache policy has" $expected
    unset -n packages

    if command -v "$compiler" > /dev/null; then
        key=$($key_function)
        new_key=$(PATH=$fake_bin:$PATH $key_function)
        [ "$(grep -F = <<< "$key")" = "$asked" ] || fail "$name: its cache key is not made of" $asked
        [ "$(grep -F = <<< "$new_key")" = "$(sed 's/$/+deb99u1/' <<< "$asked")" ] ||
            fail "$name: a new revision of its packages does not change its cache key"
    else
        echo "$name: no $compiler, its cache key is not checked"
    fi
    check_cache "$name" "$asked" "$root/$cache"
done
[ "$failed" = 0 ] && echo "cross source versions: no fault"
[ "$failed" = 0 ]

#!/usr/bin/env bash
# The release's Debian packages and site zip are the same bytes when built again in
# another folder, later, under another umask, time zone, locale and (as root) host
# name. The packages are built twice in clones of the commit holding the tree's
# files; the site is this tree's (./build-web, the web_site fixture) against one
# built in a clone, both zipped by the release's own steps.
#   release_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
# A release is a commit's: an unpacked source tarball has none to build again.
git -C "$source" rev-parse --verify -q HEAD > /dev/null 2>&1 ||
    { echo "SKIPPED: $source is not a git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# HEAD's history (for the commit's time) with the tree's own files on it.
tree_copy() { # folder
    git clone --quiet --shared --no-checkout "$source" "$1"
    (cd "$source" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$1"
    # The web build's Debian source, fetched once already, not again.
    if [ -d "$source/build-wasm/deps/src" ]; then
        mkdir -p "$1/build-wasm/deps"
        cp -a "$source/build-wasm/deps/src" "$source/build-wasm/deps/apt" "$1/build-wasm/deps/"
    fi
}

# A release step run in TREE, in another time zone, locale and umask, and a host name
# of its own where unshare may set one.
step_in='cd "$1" && shift && source scripts/release.sh && "$@"'
release_in() { # tree, step, arguments...
    bash -c "$step_in" _ "$@"
}
elsewhere() ( # tree, step, arguments...
    umask 077
    if [ "$(id -u)" = 0 ] && command -v unshare > /dev/null; then
        TZ=Pacific/Kiritimati LC_ALL=C unshare -u bash -c "hostname elsewhere-builder && $step_in" _ "$@"
    else
        TZ=Pacific/Kiritimati LC_ALL=C bash -c "$step_in" _ "$@"
    fi
)

compare() { # what, first, second
    if ! cmp -s "$2" "$3"; then
        fail "$1 differs between the two builds"
        command -v diffoscope > /dev/null && { diffoscope --text - "$2" "$3" | head -n 60 >&2 || true; }
    fi
}

mkdir -p "$work/one" "$work/two" "$work/first" "$work/elsewhere/deeper"
tree_copy "$work/first/marivane"
tree_copy "$work/elsewhere/deeper/copy"
version=$(release_in "$work/first/marivane" release_version)

release_in "$work/first/marivane" release_debs "$work/one" > "$work/debs-one.log" 2>&1 ||
    { tail -n 30 "$work/debs-one.log" >&2; exit 1; }
elsewhere "$work/elsewhere/deeper/copy" release_debs "$work/two" > "$work/debs-two.log" 2>&1 || { tail -n 30 "$work/debs-two.log" >&2; exit 1; }
debs=("$work"/one/*.deb)
[ -f "${debs[0]}" ] || fail "no Debian package was made"
for deb in "${debs[@]}"; do
    compare "$(basename "$deb")" "$deb" "$work/two/$(basename "$deb")"
done
[ "$(ls "$work/one")" = "$(ls "$work/two")" ] || fail "the builds made other packages: $(ls "$work/one") against $(ls "$work/two")"

# The site: this tree's, zipped as the release does, against the clone's.
if [ -f "$source/build-wasm/site/index.html" ]; then
    zip_name=marivane-$version-web.zip
    release_in "$source" release_zip_folder build-wasm/site "marivane-$version-web" "$work/one/$zip_name"
    elsewhere "$work/elsewhere/deeper/copy" release_site_zip "$work/two" "$version" > "$work/site-two.log" 2>&1 || { tail -n 30 "$work/site-two.log" >&2; exit 1; }
    compare "$zip_name" "$work/one/$zip_name" "$work/two/$zip_name"
else
    fail "no site in $source/build-wasm/site to compare with"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "release: ${#debs[@]} package(s) and the site zip the same bytes from both builds"

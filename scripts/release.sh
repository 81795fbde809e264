# The release of the commit checked out: every artifact into dist/marivane-VERSION/,
# built so that the same commit gives the same bytes wherever and whenever it is
# built, and the check of that. Sourced by ./release (and the reproducibility test);
# run from the top of the tree.
#   release_build OUT_FOLDER   the artifacts, SHA256SUMS over them
#   release_verify DIST        rebuilds HEAD elsewhere, compares with DIST/SHA256SUMS
#   release_debs / release_site_zip   one kind of artifact each (the test's)

# The version lives in project() alone.
release_version() {
    sed -n 's/^project(marivane VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt
}

# What every build of a release is given: the commit's time for every time stamp
# written (compilers, cpack, the zips), and one umask for the files the packages are
# made of, as dpkg-buildpackage sets it.
release_environment() {
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
    umask 022
}

release_step() { # log folder, name, command...
    local logs=$1 name=$2
    shift 2
    local started=$SECONDS
    if ("$@") > "$logs/$name.log" 2>&1; then
        echo "release: $name done after $((SECONDS - started)) s"
    else
        echo "release: $name failed; the end of $logs/$name.log:" >&2
        tail -n 30 "$logs/$name.log" >&2
        return 1
    fi
}

# The source: the commit's tracked files in tree order, owned by 0, at the commit's time,
# with the modes git keeps whatever tar.umask the user set.
release_tarball() { # out folder, version
    git -c tar.umask=022 archive --format=tar --prefix="marivane-$2/" HEAD | gzip -9n > "$1/marivane-$2.tar.gz"
}

# This machine's packages through the preset deb, into OUT; stale packages of an
# earlier build are removed first.
release_debs() { # out folder
    release_environment
    rm -f build-deb/*.deb
    # Up to four jobs, as the cross builds take, or the budget of the make that runs it.
    source scripts/debian_sources.sh
    cross_build_jobs 4
    cmake --workflow --preset deb
    cp build-deb/marivane*.deb "$1"/
}

release_cross_debs() { # out folder, architecture
    release_environment
    rm -f "build-cross/$2"/*.deb
    ./build-linux-cross "$2"
    cp "build-cross/$2"/marivane*_"$2".deb "$1"/
}

# ./build-windows writes its zip at the top of the tree.
release_windows_zip() { # out folder, architecture, version
    release_environment
    rm -f "marivane-$3-windows-$2.zip"
    ./build-windows "$2"
    cp "marivane-$3-windows-$2.zip" "$1"/
}

# The site (./build-web) as one zip whose entries unpack into marivane-VERSION-web/.
release_site_zip() { # out folder, version
    release_environment
    ./build-web
    release_zip_folder build-wasm/site "marivane-$2-web" "$1/marivane-$2-web.zip"
}

release_zip_folder() { # folder, top folder's name in the zip, zip
    release_environment
    python3 scripts/same_zip.py "$@"
}

# The Debian source packages the Windows and web builds made their libraries from
# (their .sources say which), each .dsc with the files it names, checked against it.
release_sources() { # out folder
    local out=$1/sources entry name version dsc file folder
    mkdir -p "$out"
    for entry in $(cat build-win/deps/*/.sources build-wasm/deps/xmp/.sources | sort -u); do
        name=${entry%%=*} version=${entry#*=}
        for folder in build-win/deps/src build-wasm/deps/src; do
            dsc=$folder/${name}_${version#*:}.dsc
            [ -f "$dsc" ] && break
        done
        [ -f "$dsc" ] || { echo "release: no $name ${version}.dsc was fetched" >&2; return 1; }
        cp "$dsc" "$out"/
        for file in $(sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ [0-9a-f]\{64\} [0-9]* //p' "$dsc"); do
            cp "$(dirname "$dsc")/$file" "$out"/
        done
        (cd "$out" && sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* /\1  /p' \
            "$(basename "$dsc")" | sha256sum --quiet -c -) || return 1
    done
}

release_build() { # out folder
    local out=$1 version logs pids=() failed=0 pid
    version=$(release_version)
    git rev-parse --verify -q HEAD > /dev/null 2>&1 ||
        { echo "release: not a git checkout; a release is built from a commit" >&2; return 1; }
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        { echo "release: the tracked files differ from HEAD; commit them first (a release is a commit's)" >&2
          return 1; }
    logs=build-release-logs
    rm -rf "$out" "$logs"
    mkdir -p "$out" "$logs"
    release_environment
    echo "release: marivane $version of $(git log -1 --format='%h, %cd' --date=iso-strict-local) into $out"
    release_step "$logs" tarball release_tarball "$out" "$version"
    # The builds side by side, each in its own folders; the cross builds take up to
    # four jobs each, the two native ones what they find.
    release_step "$logs" deb-amd64 release_debs "$out" & pids+=($!)
    for arch in arm64 armhf; do
        release_step "$logs" "deb-$arch" release_cross_debs "$out" "$arch" & pids+=($!)
    done
    for arch in x86_64 i686; do
        release_step "$logs" "windows-$arch" release_windows_zip "$out" "$arch" "$version" & pids+=($!)
    done
    release_step "$logs" web release_site_zip "$out" "$version" & pids+=($!)
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    [ "$failed" = 0 ] || return 1
    release_step "$logs" sources release_sources "$out"
    cp NEWS "$out"/
    (cd "$out" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
        xargs -d '\n' sha256sum > SHA256SUMS)
    echo "release: wrote $out:"
    (cd "$out" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' stat -c '  %n %s bytes')
}

# diffoscope's report of two files, its start shown and the whole kept.
release_show_difference() { # released file, rebuilt file, folder for the report
    local report
    report=$3/$(basename "$1").diffoscope.txt
    diffoscope --text "$report" "$1" "$2" > /dev/null 2>&1 || true
    head -n 60 "$report" >&2
    echo "release: (diffoscope's whole report: $report, $(wc -l < "$report") lines)" >&2
}

# HEAD again in a clone of its own under another folder, built there; every file is
# compared with DIST's SHA256SUMS, and diffoscope shows what differs.
release_verify() { # dist folder
    local dist=$1 scratch tree rebuilt expected name failed=0
    [ -f "$dist/SHA256SUMS" ] || { echo "release: no $dist/SHA256SUMS to verify (run ./release first)" >&2; return 1; }
    scratch=$(mktemp -d /tmp/marivane-verify.XXXXXX)
    tree=$scratch/marivane
    git clone --quiet --shared --no-checkout . "$tree"
    git -C "$tree" checkout --quiet --detach "$(git rev-parse HEAD)"
    rebuilt=$tree/dist/$(basename "$dist")
    if ! (cd "$tree" && source scripts/release.sh && release_build "$rebuilt"); then
        echo "release: the rebuild in $tree failed" >&2
        return 1
    fi
    while read -r expected name; do
        if [ ! -f "$rebuilt/$name" ]; then
            echo "release: $name was not made again" >&2
            failed=1
        elif [ "$(sha256sum < "$rebuilt/$name" | cut -d' ' -f1)" != "$expected" ]; then
            echo "release: $name differs from SHA256SUMS in the rebuild" >&2
            [ -f "$dist/$name" ] && release_show_difference "$dist/$name" "$rebuilt/$name" "$scratch"
            failed=1
        fi
    done < "$dist/SHA256SUMS"
    if ! diff <(cut -c67- "$dist/SHA256SUMS") <(cut -c67- "$rebuilt/SHA256SUMS") > "$scratch/names.diff"; then
        echo "release: the rebuild made other files (< the release's, > the rebuild's):" >&2
        grep '^[<>]' "$scratch/names.diff" >&2
        failed=1
    fi
    if [ "$failed" = 0 ]; then
        echo "release: every file in $dist/SHA256SUMS built again in $tree, byte for byte the same"
        rm -rf "$scratch"
    else
        echo "release: the rebuild is kept in $tree" >&2
    fi
    return "$failed"
}

# The Debian source packages the cross builds make their libraries from
# (cmake/windows/deps.sh, cmake/web/deps.sh): the versions of this machine's own
# packages, security revisions included, fetched from the Debian archive apt already
# uses through a private apt state (the system's apt setup is left alone).
# Source it, then:
#   debian_source_versions PACKAGE...        SOURCE=VERSION of each installed package
#   debian_source_tree FOLDER SOURCE=VERSION unpacks it once (patches applied), prints the tree
#   debian_cache_key COMPILER RECIPE SOURCE=VERSION...   what a cache of built libraries is made of

debian_source_versions() { # installed binary packages...
    local package line
    for package in "$@"; do
        line=$(debian_installed_source "$package" '${source:Package}=${source:Version}')
        [ -n "$line" ] || { echo "$package is not installed: the cross builds use its version" >&2; return 1; }
        echo "$line"
    done
}

# FIELDS of the installed PACKAGE of this machine's own architecture (or of all):
# where other architectures' instances are installed too (the cross builds'
# multiarch libraries), the name alone would be ambiguous.
debian_installed_source() { # package, dpkg-query fields
    dpkg-query -W -f="\${db:Status-Abbrev}|\${Architecture}|$2\n" "$1" 2> /dev/null |
        awk -F'|' -v native="$(dpkg --print-architecture)" \
            '$1 ~ /^ii/ && ($2 == native || $2 == "all") {sub(/^[^|]*\|[^|]*\|/, ""); print; exit}'
}

# A cache is good while its libraries come from these sources, this compiler and this recipe.
debian_cache_key() { # compiler, recipe file, source=version...
    local compiler=$1 recipe=$2
    shift 2
    printf '%s\n' "$@"
    echo "compiler: $("$compiler" --version | head -n 1)"
    echo "recipe: $(sha1sum < "$recipe" | cut -c1-12)"
}

# deb-src entries for the deb entries of this release's suites (the release, its
# updates and its security archive); the host names come from the machine's own
# configuration, at run time.
debian_write_entries() { # apt parts folder
    local parts=$1 codename file
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    rm -f "$parts"/*
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v release="$codename" '
            function flush() {
                if (stanza != "" && types ~ /(^| )deb( |$)/ && suites != "")
                    printf "Types: deb-src\nSuites:%s%s\n\n", suites, stanza
                stanza = ""; types = ""; suites = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types); next }
            /^Suites:/ { for (i = 2; i <= NF; ++i) if ($i == release || index($i, release "-") == 1) suites = suites " " $i; next }
            { stanza = stanza "\n" $0 }
            END { flush() }' "$file" >> "$parts/debian-src.sources"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v release="$codename" '$1 == "deb" {
                for (i = 2; i <= NF; ++i) if ($i == release || index($i, release "-") == 1) { $1 = "deb-src"; print; break }
            }' "$file" >> "$parts/debian-src.list"
    done
    # apt reads an empty file of either kind as an error.
    local written
    for written in "$parts"/debian-src.*; do [ -s "$written" ] || rm -f "$written"; done
    compgen -G "$parts/debian-src.*" > /dev/null ||
        { echo "no Debian archive of $codename in apt's sources" >&2; return 1; }
}

debian_apt() { # apt-get or apt-cache, state folder, arguments...
    local program=$1 state=$2
    shift 2
    "$program" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$state/parts" \
               -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" \
               -o Dir::State::Status=/var/lib/dpkg/status -o APT::Sandbox::User=root -o Debug::NoLocking=1 "$@"
}

debian_update_indexes() { # state folder
    local state=$1
    mkdir -p "$state/parts" "$state/lists/partial" "$state/cache/archives/partial"
    debian_write_entries "$state/parts" || return 1
    debian_apt apt-get "$state" update > "$state/update.log" 2>&1 || { cat "$state/update.log" >&2; return 1; }
}

# The revisions of a source package's upstream version in the indexes, the newest
# first, none newer than the one given.
debian_versions_up_to() { # state folder, source=version
    local name=${2%%=*} version=${2#*=} candidate
    for candidate in $(debian_apt apt-cache "$1" showsrc "$name" 2> /dev/null | awk '/^Version:/ {print $2}' |
                       sort -u); do
        [ "${candidate%-*}" = "${version%-*}" ] && dpkg --compare-versions "$candidate" le "$version" &&
            echo "$candidate"
    done | sort -r -V
}

# Downloads a source package into FOLDER/src and prints the source=version it got: the
# version asked for, or where the archive does not serve that one (a mirror without
# the security archive's sources), the newest revision before it.
debian_download() { # folder, source=version
    local state=$1/apt name=${2%%=*} candidate
    mkdir -p "$1/src"
    if [ ! -d "$state/lists" ]; then debian_update_indexes "$state" || return 1; fi
    # The indexes are fetched again when they lack the version (a new security revision).
    if [ "$(debian_versions_up_to "$state" "$2" | head -n 1)" != "${2#*=}" ]; then
        debian_update_indexes "$state" || return 1
    fi
    echo "the archive's indexes have no revision of $2 up to that one" > "$1/src/fetch.log"
    for candidate in $(debian_versions_up_to "$state" "$2"); do
        if (cd "$1/src" && debian_apt apt-get "$state" source --download-only "$name=$candidate") \
                > "$1/src/fetch.log" 2>&1; then
            echo "$name=$candidate"
            return 0
        fi
    done
    cat "$1/src/fetch.log" >&2
    return 1
}

# The unpacked tree of the source asked for, or of the version debian_download fell
# back to (said on stderr); its .version says which. Builds that share the folder
# (both Windows ones) fetch one at a time.
debian_source_tree() { # folder, source=version
    local folder=$1 name=${2%%=*} wanted=${2#*=} used
    local tree=$folder/src/$name-${wanted#*:}
    mkdir -p "$folder"
    (
        flock 9
        [ -f "$tree/.version" ] && exit 0
        rm -rf "$tree"
        used=$(debian_download "$folder" "$2") || { echo "cannot fetch the source of $2" >&2; exit 1; }
        version=${used#*=}
        dpkg-source -x "$folder/src/${name}_${version#*:}.dsc" "$tree" > "$tree.log" 2>&1 ||
            { cat "$tree.log" >&2; exit 1; }
        echo "$used" > "$tree/.version"
    ) 9> "$folder/fetch.lock" || return 1
    used=$(cat "$tree/.version")
    [ "$used" = "$2" ] || echo "WARNING: the archive serves no source of $2: ${used/=/ } is built instead" >&2
    echo "$tree"
}

# The jobs of a cross build (CMAKE_BUILD_PARALLEL_LEVEL): the caller's budget, else
# the default given. Set and empty, the jobs of the make that runs the build (./test's
# builds share one budget that way): then unset, as CMake would read it as -j0, which
# leaves that make's budget.
cross_build_jobs() { # default
    if [ "${CMAKE_BUILD_PARALLEL_LEVEL-unset}" = "" ]; then
        unset CMAKE_BUILD_PARALLEL_LEVEL
    else
        export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$1}
    fi
}

# Fetches Debian source packages without touching the system's apt setup: a private
# apt state whose deb-src entries mirror the deb entries apt already uses.
# Usage: source it, then `fetch_source DIR PACKAGE=VERSION`.

apt_private_options() { # state folder
    echo "-o Dir::Etc::SourceList=$1/sources.list -o Dir::Etc::SourceParts=$1/sources.list.d" \
         "-o Dir::State::Lists=$1/lists -o Dir::Cache=$1/cache -o Dir::State::Status=/var/lib/dpkg/status" \
         "-o APT::Sandbox::User=root -o Debug::NoLocking=1"
}

# The system's deb entries (one-line and deb822 files) as deb-src entries.
write_source_entries() { # state folder
    local state=$1
    mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial"
    : > "$state/sources.list"
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >> "$state/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sed 's/^Types:.*$/Types: deb-src/' "$file" > "$state/sources.list.d/$(basename "$file")"
    done
    return 0
}

# Once per state folder: the source indexes.
update_source_indexes() { # state folder
    local state=$1
    [ -f "$state/updated" ] && return 0
    write_source_entries "$state"
    # shellcheck disable=SC2046
    apt-get $(apt_private_options "$state") update > "$state/update.log" 2>&1 ||
        { cat "$state/update.log" >&2; return 1; }
    touch "$state/updated"
}

fetch_source() { # state folder, target folder, package=version
    local state=$1 target=$2 wanted=$3
    update_source_indexes "$state" || return 1
    mkdir -p "$target"
    # shellcheck disable=SC2046
    (cd "$target" && apt-get $(apt_private_options "$(realpath "$state")") source --download-only "$wanted") \
        > "$target/fetch.log" 2>&1 || { cat "$target/fetch.log" >&2; return 1; }
}

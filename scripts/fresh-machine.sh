#!/usr/bin/env bash
# The README's first ten minutes on a new machine: a minimal Debian 12 root made with
# debootstrap (from the Debian archive this machine's apt uses), a clone of this
# repository's HEAD in it, and there, in order, `./run` with no display (it must build
# and exit 0) and `./test`. Fails on any error (./test fails on a suite that finds no
# tests); prints the time of each command and, from ctest's results, the tests each
# suite ran.
#
#   sudo scripts/fresh-machine.sh                          ./run, then ./test
#   sudo scripts/fresh-machine.sh ./release "./release --verify"   these commands instead
#
# It installs every package and builds everything from nothing, minutes more than
# ./test: run it when the package lists, the set-up commands or the build options
# change. Needs root and debootstrap here.
#
# Environment:
#   MARIVANE_FRESH_DIR   where the base root is cached (as a tarball) and the machine is
#                        made (default build-fresh/ in the repository, ignored by git)
#   MARIVANE_FRESH_KEEP  1: keep the machine's root afterwards, to look inside
#   MARIVANE_FRESH_CPUS  a CPU list (taskset's, e.g. 0-3) for the machine's commands, to
#                        leave the rest of a shared computer alone; nproc follows it
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd -P)
suite=bookworm
work=$(realpath -m "${MARIVANE_FRESH_DIR:-$repo/build-fresh}")
root=""
mounted=()

say() {
    echo "fresh-machine: $*"
}

die() {
    say "$*" >&2
    exit 1
}

[ "$(id -u)" = 0 ] || die "needs root (debootstrap, chroot and mount)"
command -v debootstrap > /dev/null || die "needs debootstrap (apt-get install debootstrap)"
arch=$(dpkg --print-architecture)
commit=$(git -C "$repo" rev-parse HEAD)
[ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] \
    || say "note: uncommitted changes are not part of the test; HEAD is $commit"

# "URI SUITE" for each Debian suite of this release in this machine's apt sources, in
# both the one-line and the deb822 form. Only the release's own suites count.
debian_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }; print $i, $(i + 1) }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             { types = uris = suites = ""
               for (n = 1; n <= NF; n++) {
                   if ($n ~ /^#/) continue
                   split($n, kv, ":[ \t]*"); key = tolower(kv[1]); value = substr($n, length(kv[1]) + 2)
                   sub(/^[ \t]+/, "", value)
                   if (key == "types") types = value; else if (key == "uris") uris = value
                   else if (key == "suites") suites = value
               }
               if (types !~ /(^| )deb( |$)/) next
               nu = split(uris, u, " "); ns = split(suites, s, " ")
               for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a], s[b] }' "$file"
    done
}

sources=$(debian_sources | awk -v suite="$suite" '$2 ~ "^" suite "(-updates|-security)?$"' | sort -u)
mirror=$(awk -v suite="$suite" '$2 == suite { print $1; exit }' <<< "$sources")
[ -n "$mirror" ] || die "this machine's apt sources name no Debian $suite archive"

# Processes left in the root (an X server of a test) would keep its mounts busy.
stop_processes_in_root() {
    local link pid
    [ -n "$root" ] || return 0
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
        pid=${link#/proc/}
        kill -9 "${pid%/root}" 2>/dev/null || true
    done
}

cleanup() {
    local i
    stop_processes_in_root
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    # Never remove anything while a mount (the machine's /dev) is still inside.
    if [ -n "$root" ] && [ -d "$root" ] && [ "${MARIVANE_FRESH_KEEP:-0}" != 1 ]; then
        if grep -q " $root/" /proc/self/mounts; then
            say "mounts remain under $root; not removed" >&2
        else
            rm -rf --one-file-system "$root"
        fi
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mount_in_root() { # mount arguments..., target inside the root (last)
    local target="$root${*: -1}"
    mount "${@:1:$#-1}" "$target"
    mounted+=("$target")
}

seconds() {
    date +%s
}

duration() { # seconds
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# The base root: made once with debootstrap and kept as a tarball.
mkdir -p "$work"
base="$work/debian-$suite-$arch-minbase.tar.gz"
started=$(seconds)
if [ ! -f "$base" ]; then
    say "debootstrap $suite ($arch, minbase) from $mirror"
    rm -rf --one-file-system "$work/base.$$"
    debootstrap --variant=minbase --arch="$arch" "$suite" "$work/base.$$" "$mirror" > "$work/debootstrap.$$.log" 2>&1 \
        || { tail -n 30 "$work/debootstrap.$$.log"; die "debootstrap failed; see $work/debootstrap.$$.log"; }
    tar -C "$work/base.$$" --numeric-owner -czf "$base.part.$$" .
    mv "$base.part.$$" "$base"
    rm -rf --one-file-system "$work/base.$$"
fi
# A root of its own for every run, so that two runs never share one.
root=$(mktemp -d "$work/root-XXXXXX")
chmod 755 "$root"
tar -C "$root" --numeric-owner -xzf "$base"
say "base root ready in $(duration $(($(seconds) - started)))"

# What a new machine on this network has from its installer and its administrator:
# the archive, a name server and the certificate authorities added here (a network
# that inspects TLS needs them; ca-certificates takes them in when apt installs it).
# Services are not started inside a chroot (there is no init to own them).
awk '{ print "deb", $1, $2, "main" }' <<< "$sources" > "$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G "/usr/local/share/ca-certificates/*.crt" > /dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -L /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

git clone --quiet --no-checkout "$repo" "$root/root/marivane"
git -C "$root/root/marivane" checkout --quiet --detach "$commit"
say "cloned $commit"

mount_in_root -t proc proc /proc
mount_in_root -t sysfs sysfs /sys
mount_in_root --bind /dev /dev
mount_in_root --bind /dev/pts /dev/pts
mount_in_root -t tmpfs -o mode=1777 shm /dev/shm

# A command in the project's folder inside the machine, as root, with a clean
# environment and no display; its output to the terminal and to a log.
report=()
in_machine() { # name, command
    local name=$1 command=$2 log="$root.$1.log" begin rc
    say "== $command"
    begin=$(seconds)
    set +e
    ${MARIVANE_FRESH_CPUS:+taskset -c "$MARIVANE_FRESH_CPUS"} chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /root/marivane && $command" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    set -e
    report+=("$command: exit $rc after $(duration $(($(seconds) - begin)))")
    return "$rc"
}

summary() {
    say "== summary (commit $commit)"
    printf '  %s\n' "${report[@]}"
    # The counts per suite, from the results ctest wrote inside the machine.
    [ -d "$root/root/marivane/build/test-results" ] && (cd "$root/root/marivane" && ./test --summary) | sed 's/^/  /'
    return 0
}

# The commands in order, each only after the one before it passed.
[ $# -gt 0 ] || set -- ./run ./test
failed=0
step=0
for command in "$@"; do
    step=$((step + 1))
    in_machine "step$step" "$command" || { failed=1; break; }
done
summary
[ "$failed" = 0 ] && say "passed" || say "FAILED"
exit "$failed"

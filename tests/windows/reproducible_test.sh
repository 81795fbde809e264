#!/usr/bin/env bash
# The 64-bit zip that ./build-windows wrote is the one another build of the same tree
# writes: a copy of the tree in another folder, with the same libraries' cache, built
# with another umask, time zone, locale and (as root) host name, gives the same bytes.
# SOURCE_DATE_EPOCH is the commit's for both, as ./build-windows sets it. About a
# minute: the programs are compiled again, the libraries not.
# Usage: reproducible_test.sh SOURCE_DIR VERSION
set -uo pipefail
source_dir=$(realpath "$1") version=$2
zip_name=marivane-$version-windows-x86_64.zip
cache=$source_dir/build-win/deps/x86_64
[ -f "$source_dir/$zip_name" ] || { echo "FAIL: no $zip_name: ./build-windows x86_64 first"; exit 1; }
[ -f "$cache/.built" ] || { echo "SKIPPED: no libraries' cache in $cache"; exit 77; }
git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1 ||
    { echo "SKIPPED: $source_dir is not a git checkout: its files cannot be told from the build's"; exit 77; }

other=$(mktemp -d "${TMPDIR:-/tmp}/marivane-other.XXXXXX")
trap 'rm -rf "$other"' EXIT
# The tree's files as they stand (committed or not), not its builds.
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && tar --null --files-from=- --ignore-failed-read -cf - 2> /dev/null) | tar -xf - -C "$other" ||
    { echo "FAIL: could not copy the tree"; exit 1; }
# The built libraries, and the copyright files of their sources, which the notices quote.
mkdir -p "$other/build-win/deps" && cp -a "$cache" "$other/build-win/deps/" &&
    (cd "$source_dir/build-win/deps" && find src -path '*/debian/copyright' -print0 | tar --null -T - -cf -) |
    tar -xf - -C "$other/build-win/deps" ||
    { echo "FAIL: could not copy the libraries' cache"; exit 1; }

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
build="umask 077; export SOURCE_DATE_EPOCH=$epoch TZ=Pacific/Kiritimati LC_ALL=C.UTF-8; ./build-windows x86_64"
if [ "$(id -u)" = 0 ] && unshare -u true 2> /dev/null; then
    build="hostname another-builder && $build"
    runner=(unshare -u sh -c)
else
    echo "NOTE: not root: the host name stays the same"
    runner=(sh -c)
fi
(cd "$other" && "${runner[@]}" "$build") > "$other/build.log" 2>&1 ||
    { echo "FAIL: the second build failed; its end:"; tail -n 30 "$other/build.log"; exit 1; }

if cmp -s "$source_dir/$zip_name" "$other/$zip_name"; then
    echo "PASS: $zip_name is the same $(stat -c %s "$other/$zip_name") bytes from $other" \
         "(sha256 $(sha256sum < "$other/$zip_name" | cut -c1-16)...)"
    exit 0
fi
echo "FAIL: $zip_name differs between $source_dir and $other; per entry (name, CRC, date, mode, extra):"
for zip in "$source_dir/$zip_name" "$other/$zip_name"; do
    echo "  $zip:"
    /usr/bin/python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print("    %s %08x %s %o %d" % (i.filename, i.CRC, i.date_time, i.external_attr >> 16, len(i.extra)))' "$zip"
done
exit 1

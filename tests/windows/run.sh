#!/usr/bin/env bash
# The Windows part of the test command: ./build-windows, then the programs under
# Wine against the Linux capture tool of the release build given.
#   tests/windows/run.sh LINUX_BUILD_FOLDER
# Skipped, saying so, only where the Windows packages cannot be installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(realpath "$1")
cd "$root" || exit 1
source scripts/packages.sh
if ! (ensure_packages "${windows_packages[@]}") > "$linux_build/windows-packages.log" 2>&1; then
    echo "SKIPPED: the Windows tests: mingw-w64 and Wine are not installed and cannot be installed here:"
    sed 's/^/    /' "$linux_build/windows-packages.log"
    exit 0
fi

started=$SECONDS
./build-windows x86_64 || exit 1
echo "build-windows x86_64: $((SECONDS - started)) s"
# The test programs: the follow-on, and a reader of a file's access list.
mkdir -p build-win/tests
for program in follow_on file_access; do
    x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror -O1 -o "build-win/tests/$program.exe" \
        "tests/windows/$program.c" || exit 1
done

failed=0
check() { # name, command...
    local name=$1 begun=$SECONDS
    shift
    echo "== $name"
    "$@" || { failed=$((failed + 1)); echo "FAILED: $name"; }
    echo "== $name: $((SECONDS - begun)) s"
}
check "capture tool under Wine" bash tests/windows/capture_test.sh "$linux_build/marivane-capture" \
    build-win/x86_64/marivane-capture.exe
check "intro under Wine" bash tests/windows/intro_test.sh build-win/x86_64/marivane.exe \
    build-win/tests/follow_on.exe "$linux_build/marivane-capture" build-win/tests/file_access.exe

# The 32-bit intro: built always, run where Wine can run 32-bit programs (wine32,
# which needs the i386 architecture and about 1 GB).
if (ensure_packages "${windows_i686_packages[@]}") > "$linux_build/windows-i686-packages.log" 2>&1; then
    begun=$SECONDS
    ./build-windows i686 || failed=$((failed + 1))
    echo "build-windows i686: $((SECONDS - begun)) s"
    if ! (ensure_architecture i386 && ensure_packages "${windows_i686_wine_packages[@]}") \
            > "$linux_build/windows-wine32.log" 2>&1; then
        echo "SKIPPED: the 32-bit intro under Wine: wine32:i386 cannot be installed here:"
        sed 's/^/    /' "$linux_build/windows-wine32.log"
    else
        check "32-bit intro under Wine" bash tests/windows/intro_test.sh build-win/i686/marivane.exe \
            build-win/tests/follow_on.exe "$linux_build/marivane-capture" build-win/tests/file_access.exe
    fi
else
    echo "SKIPPED: the 32-bit build: its mingw-w64 packages cannot be installed here"
fi
echo "Windows tests: $failed failed, $((SECONDS - started)) s in all"
[ "$failed" = 0 ]

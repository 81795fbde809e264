#!/usr/bin/env bash
# Runs a Windows or web check where the Debian packages it needs are installed, and
# skips it (exit 77, which ctest counts as skipped) saying which are missing where
# they are not and cannot be installed (not root, or no archive).
#   tests/needs_packages.sh [--install] LIST... [-- COMMAND...]
# A LIST is a list of scripts/packages.sh without its "_packages" ending, or npm: any
# npm command, else Debian's. Only the fixture that comes first installs (--install,
# as root); the checks after it only look, as apt lets one install run at a time.
set -uo pipefail
source "$(dirname "$0")/../scripts/packages.sh"
install=false
[ "${1:-}" = --install ] && { install=true; shift; }
wanted=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    if [ "$1" = npm ]; then
        command -v npm > /dev/null || wanted+=(npm)
    else
        list="${1}_packages[@]"
        wanted+=("${!list}")
    fi
    shift
done
[ "${1:-}" = -- ] && shift

if $install; then
    # Another architecture's packages (wine32:i386) need that architecture in apt first.
    log=$( (for arch in $(printf '%s\n' "${wanted[@]}" | sed -n 's/.*:\(.*\)/\1/p' | sort -u); do
                ensure_architecture "$arch" || exit 1
            done
            ensure_packages "${wanted[@]}") 2>&1) ||
        { echo "SKIPPED: these checks need packages that cannot be installed here:"; echo "$log" | sed 's/^/    /'; exit 77; }
else
    missing=()
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "SKIPPED: not installed: ${missing[*]}"
        exit 77
    fi
fi
[ $# -eq 0 ] || exec "$@"

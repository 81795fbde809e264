#!/usr/bin/env bash
# Runs COMMAND where the Debian packages of each LIST (scripts/packages.sh's lists
# without "_packages", or npm: any npm, else Debian's) are installed; else skips it
# (exit 77), saying why. --install (as root) installs them first: for the one fixture
# before the checks, which only look, as apt lets one install run at a time.
#   tests/needs_packages.sh [--install] LIST... [-- COMMAND...]
set -uo pipefail
source "$(dirname "$0")/../scripts/packages.sh"
install=false
[ "$1" = --install ] && { install=true; shift; }
wanted=()
for list in "$@"; do
    shift
    [ "$list" = -- ] && break
    if [ "$list" = npm ]; then command -v npm > /dev/null || wanted+=(npm); else list+="_packages[@]"; wanted+=("${!list}"); fi
done
if $install; then
    # Another architecture's packages (wine32:i386) need that architecture in apt first.
    log=$( (for arch in $(printf '%s\n' "${wanted[@]}" | sed -n 's/.*://p' | sort -u); do ensure_architecture "$arch"; done
            ensure_packages "${wanted[@]}") 2>&1) || { printf 'SKIPPED: the packages cannot be installed here:\n%s\n' "$log"; exit 77; }
else
    missing=$(for package in "${wanted[@]}"; do
                  dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed" || echo "$package"
              done)
    [ -z "$missing" ] || { echo "SKIPPED: not installed:" $missing; exit 77; }
fi
[ $# -eq 0 ] || exec "$@"

#!/usr/bin/env bash
# The shipped program carries no test hooks: no symbol of the headless backend's fault
# injection or of a presentation probe, and no test switch among its strings. The
# capture tool, which links the headless backend, must show the same symbols, so a
# stripped or unreadable binary cannot pass by showing nothing.
#   shipped_hooks_test.sh MARIVANE MARIVANE_CAPTURE
set -u
shipped=$1
with_hooks=$2
hook_symbols='headless_|hide_resource|make_busy|busy_count|refuse_restore|surface_fault|present_probe|probe_(before|after)_present'
hook_strings='MARIVANE_TEST_|FAULT_SHIM_'
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

symbols() { # binary: every symbol, demangled
    nm -C "$1" 2>/dev/null
}

[ -n "$(symbols "$with_hooks" | grep -E "$hook_symbols")" ] ||
    fail "no hook symbol found in $(basename "$with_hooks"): the check cannot see them"
symbols "$shipped" | grep -q 'i_video_present' || fail "$(basename "$shipped") shows no symbols to check"
found=$(symbols "$shipped" | grep -E "$hook_symbols")
[ -z "$found" ] || fail "$(basename "$shipped") carries test hooks: $(echo "$found" | head -5)"
found=$(strings "$shipped" | grep -E "$hook_strings")
[ -z "$found" ] || fail "$(basename "$shipped") carries test switches: $(echo "$found" | head -5)"

echo "$failures failed"
[ "$failures" = 0 ]

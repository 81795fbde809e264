#!/usr/bin/env bash
# The installed programs carry no test hooks. The intro: no symbol of the headless
# backend or of a presentation probe. The capture tool, which runs on the headless
# backend, none of that backend's fault injection nor the clocks and counts only the
# tests use (the test programs alone link them, tests/seam/). Neither carries a test switch among its strings. A test program that
# does carry the faults shows that their names are still the ones looked for, and
# each program must show its symbols, so a stripped or unreadable binary cannot pass
# by showing nothing.
#   shipped_hooks_test.sh MARIVANE MARIVANE_CAPTURE TEST_PROGRAM
set -u
intro=$1
capture=$2
test_program=$3
fault_symbols=(headless_make_busy headless_refuse_restore headless_clear_surface_faults headless_hide_resource
               headless_unhide_resources headless_faults headless_test)
# The clocks a test moves and what it counts of the backend's calls (HeadlessTestState).
test_fields='tick_offset|extra_ms|message_boxes|last_message_box|windows_asked|daemon_window_text'
fault_pattern="$(IFS='|'; echo "${fault_symbols[*]}")|make_busy|busy_count|refuse_restore|surface_fault|hide_resource|$test_fields"
intro_pattern="headless_|$fault_pattern|present_probe|probe_(before|after)_present"
hook_strings='MARIVANE_TEST_|MARIVANE_SOAK_|FAULT_SHIM_'
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

symbols() { # binary: every symbol, demangled
    nm -C "$1" 2>/dev/null
}

test_symbols=$(symbols "$test_program")
for name in "${fault_symbols[@]}"; do
    grep -qw "$name" <<<"$test_symbols" ||
        fail "$(basename "$test_program") has no $name: the check looks for names that are gone"
done

check() { # program, pattern of its forbidden symbols
    local program=$1 pattern=$2 name found
    name=$(basename "$program")
    symbols "$program" | grep -q 'i_video_present' || fail "$name shows no symbols to check"
    found=$(symbols "$program" | grep -E "$pattern")
    [ -z "$found" ] || fail "$name carries test hooks: $(echo "$found" | head -5)"
    found=$(strings "$program" | grep -E "$hook_strings")
    [ -z "$found" ] || fail "$name carries test switches: $(echo "$found" | head -5)"
}

check "$intro" "$intro_pattern"
check "$capture" "$fault_pattern"

echo "$failures failed"
[ "$failures" = 0 ]

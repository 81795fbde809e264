#!/usr/bin/env bash
# The long checks: every fuzzer for a bounded time, valgrind's memcheck over a capture,
# and the soak under AddressSanitizer with UndefinedBehaviorSanitizer. Exits non-zero
# on any finding, after a summary of the figures.
#
#   scripts/reliability.sh [SECONDS]    seconds per fuzzer (default 60)
#
# Environment:
#   MARIVANE_FUZZ_SECONDS   the same as SECONDS
#   MARIVANE_SOAK_FRAMES    frames soaked (default 100000; the full soak is 1000000)
#   MARIVANE_SOAK_SEED      the seed of the soak's random faults (default 1)
#   MARIVANE_RELIABILITY    the parts to run, of "fuzz memcheck soak" (default all)
#   MARIVANE_FUZZ_BUILD, MARIVANE_ASAN_BUILD, MARIVANE_BUILD
#                           build folders (default build-fuzz, build-asan, build);
#                           each is configured when missing and brought up to date.
# A fuzzer's corpus grows in BUILD-FUZZ/fuzz-corpus from run to run; what it finds is
# kept in BUILD-FUZZ/fuzz-findings.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2

fuzz_seconds=${1:-${MARIVANE_FUZZ_SECONDS:-60}}
soak_frames=${MARIVANE_SOAK_FRAMES:-100000}
parts=${MARIVANE_RELIABILITY:-fuzz memcheck soak}
fuzz_build=${MARIVANE_FUZZ_BUILD:-$root/build-fuzz}
asan_build=${MARIVANE_ASAN_BUILD:-$root/build-asan}
plain_build=${MARIVANE_BUILD:-$root/build}
jobs=$(nproc)
[[ "$fuzz_seconds" =~ ^[0-9]+$ ]] && [ "$fuzz_seconds" -gt 0 ] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

findings=0
summary=()

note() { # line for the summary; a second argument "bad" counts a finding
    summary+=("$1")
    [ "${2:-}" = bad ] && findings=$((findings + 1))
    echo "$1"
}

wanted() {
    [[ " $parts " == *" $1 "* ]]
}

# Configures the folder when it has no cache yet, then builds the targets.
build() { # folder, "targets", CMake arguments...
    local dir=$1 targets=$2
    shift 2
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null || return 1
    fi
    # shellcheck disable=SC2086
    cmake --build "$dir" -j"$jobs" --target $targets > "$dir/reliability-build.log" 2>&1 \
        || { tail -n 40 "$dir/reliability-build.log"; return 1; }
}

# Seeds: our own bitmaps (whole for the file readers, from the info header on for the
# resource form) and our module.
make_seeds() { # folder
    rm -rf "$1"
    mkdir -p "$1/file" "$1/dib" "$1/module"
    for bitmap in "$root"/resources/*.bmp; do
        name=$(basename "$bitmap" .bmp)
        cp "$bitmap" "$1/file/$name"
        tail -c +15 "$bitmap" > "$1/dib/$name"
    done
    cp "$root/resources/music.xm" "$1/module/music.xm"
}

run_fuzzer() { # target, seed folder
    local target=$1 seeds=$2 corpus="$fuzz_build/fuzz-corpus/$1" log="$fuzz_build/fuzz-logs/$1.log"
    mkdir -p "$corpus" "$fuzz_build/fuzz-logs" "$fuzz_build/fuzz-findings"
    "$fuzz_build/tests/$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$fuzz_build/fuzz-findings/$target-" "$corpus" "$seeds" \
        > "$log" 2>&1
    local rc=$?
    local runs
    runs=$(grep -Eo 'number_of_executed_units: [0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n1)
    if [ "$rc" = 0 ]; then
        note "fuzz $target: ${runs:-?} executions in ${fuzz_seconds} s, $(ls "$corpus" | wc -l) inputs in the corpus, no findings"
    else
        grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | head -n 8
        tail -n 30 "$log"
        note "fuzz $target: FINDING after ${runs:-?} executions (exit $rc); see $log" bad
    fi
}

fuzz() {
    echo "== fuzzers, $fuzz_seconds s each"
    if ! CC=clang CXX=clang++ build "$fuzz_build" fuzzers \
        -DMARIVANE_SANITIZE=address -DMARIVANE_FUZZ=ON; then
        note "fuzz: the fuzzers do not build (clang and libclang-rt-14-dev needed)" bad
        return
    fi
    local seeds="$fuzz_build/fuzz-seeds"
    make_seeds "$seeds"
    run_fuzzer fuzz_dib "$seeds/dib"
    run_fuzzer fuzz_bitmap_file "$seeds/file"
    run_fuzzer fuzz_image_file "$seeds/file"
    run_fuzzer fuzz_module_file "$seeds/module"
}

memcheck() {
    echo "== memcheck"
    if ! build "$plain_build" marivane-capture; then
        note "memcheck: marivane-capture does not build" bad
        return
    fi
    local log="$plain_build/memcheck.log" rc line
    "$root/scripts/memcheck.sh" "$plain_build" > "$log" 2>&1
    rc=$?
    line=$(grep -m1 '^memcheck:' "$log")
    if [ "$rc" = 0 ]; then
        note "$line"
    else
        cat "$log"
        note "${line:-memcheck: failed}; see $log" bad
    fi
}

soak() {
    echo "== soak, $soak_frames frames, AddressSanitizer and UndefinedBehaviorSanitizer"
    if ! build "$asan_build" soak_test -DMARIVANE_SANITIZE=address; then
        note "soak: soak_test does not build" bad
        return
    fi
    local log="$asan_build/soak.log"
    "$asan_build/tests/soak_test" --frames "$soak_frames" --seed "${MARIVANE_SOAK_SEED:-1}" 2>&1 | tee "$log"
    if [ "${PIPESTATUS[0]}" = 0 ]; then
        note "soak: $(grep -m1 '^soak:' "$log" | sed 's/^soak: //'); no findings"
        note "soak $(grep -m1 '^faults:' "$log")"
    else
        note "soak: FAILED; see $log" bad
    fi
}

for part in fuzz memcheck soak; do
    wanted "$part" && "$part"
done

echo "== summary"
printf '%s\n' "${summary[@]}"
echo "$findings finding(s)"
[ "$findings" = 0 ]

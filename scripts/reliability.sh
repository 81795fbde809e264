#!/usr/bin/env bash
# The long checks: the fuzzers, valgrind's memcheck over a capture, and the soak under
# AddressSanitizer with UndefinedBehaviorSanitizer. Exits non-zero on any finding,
# after a summary of the figures.
#
#   scripts/reliability.sh                  as ./test runs it: the fuzzers seeded and for
#                                           a fixed number of executions each, so that the
#                                           same code gives the same run on any machine
#   scripts/reliability.sh --long SECONDS   before a release: the fuzzers at random for
#                                           SECONDS each, their corpora growing from run to run
#
# Both start from our own files and every input kept in tests/fuzz/regressions, and
# run the fuzzers side by side, as many at a time as there are processors.
#
# Environment:
#   MARIVANE_FUZZ_SEED      the seed of the short fuzzing (default 1)
#   MARIVANE_SOAK_FRAMES    frames soaked (default 100000; the full soak is 1000000)
#   MARIVANE_SOAK_SEED      the seed of the soak's random faults (default 1)
#   MARIVANE_RELIABILITY    the parts to run, of "fuzz memcheck soak" (default all)
#   MARIVANE_FUZZ_BUILD, MARIVANE_ASAN_BUILD, MARIVANE_BUILD
#                           build folders (default build-fuzz, build-asan, build);
#                           each is configured when missing and brought up to date.
# What a fuzzer finds is kept in BUILD-FUZZ/fuzz-findings, and the summary says how to
# replay it; once fixed, it belongs in tests/fuzz/regressions/FUZZER/. The long
# fuzzing's corpora grow in BUILD-FUZZ/fuzz-corpus.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2

usage() {
    echo "usage: $0 [--long SECONDS]" >&2
    exit 2
}
fuzz_seconds=
case "$#:${1:-}" in
    0:) ;;
    2:--long) fuzz_seconds=$2 ;;
    *) usage ;;
esac
[ -z "$fuzz_seconds" ] || { [[ "$fuzz_seconds" =~ ^[0-9]+$ ]] && [ "$fuzz_seconds" -gt 0 ]; } || usage
fuzz_seed=${MARIVANE_FUZZ_SEED:-1}
[[ "$fuzz_seed" =~ ^[0-9]+$ ]] || usage
soak_frames=${MARIVANE_SOAK_FRAMES:-100000}
parts=${MARIVANE_RELIABILITY:-fuzz memcheck soak}
fuzz_build=${MARIVANE_FUZZ_BUILD:-$root/build-fuzz}
asan_build=${MARIVANE_ASAN_BUILD:-$root/build-asan}
plain_build=${MARIVANE_BUILD:-$root/build}
jobs=$(nproc)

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

# Fuzzer, seed folder, executions in the short fuzzing: each fuzzer well under a
# minute on two processors shared with another one.
fuzzers=(
    "fuzz_dib dib 50000"
    "fuzz_bitmap_file file 50000"
    "fuzz_image_file file 15000"
    "fuzz_module_file module 25000"
)

# The inputs a fuzzer starts from, by name, in one list: libFuzzer keeps the order of
# the list (the files of a folder come in the file system's order). No newline at the
# end, which libFuzzer would take as part of the last name.
starting_inputs() { # fuzzer, seed folder, list file
    local files=("$2"/*)
    [ -d "$root/tests/fuzz/regressions/$1" ] && files+=("$root/tests/fuzz/regressions/$1"/*)
    printf '%s\n' "${files[@]}" | LC_ALL=C sort | paste -sd, | tr -d '\n' > "$3"
}

# One fuzzer's run; its line for the summary goes to LOGS/FUZZER.summary, with
# "bad" on the line after it when it found something.
run_fuzzer() { # fuzzer, seed folder, executions
    local target=$1 logs=$fuzz_build/fuzz-logs findings=$fuzz_build/fuzz-findings
    local log=$logs/$1.log list=$logs/$1.inputs report=$logs/$1.summary
    local program=$fuzz_build/tests/$1
    starting_inputs "$target" "$2" "$list"
    local began=$SECONDS
    local options=(-timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-"
                   -seed_inputs=@"$list")
    local run rc
    if [ -n "$fuzz_seconds" ]; then
        local corpus=$fuzz_build/fuzz-corpus/$target
        mkdir -p "$corpus"
        "$program" "${options[@]}" -max_total_time="$fuzz_seconds" "$corpus" > "$log" 2>&1
        rc=$?
        run="in $fuzz_seconds s, $(find "$corpus" -type f | wc -l) inputs in the corpus"
    else
        # No corpus folder: the run starts from the same inputs each time; no reload
        # from a folder, where timing would decide what is seen. Mutations from the
        # values the code compares are off: among them are addresses, which move with
        # the paths and the environment.
        "$program" "${options[@]}" -seed="$fuzz_seed" -runs="$3" -reload=0 -use_cmp=0 > "$log" 2>&1
        rc=$?
        run="(seed $fuzz_seed, $((SECONDS - began)) s)"
    fi
    local executions coverage
    executions=$(grep -Eo 'number_of_executed_units: [0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n1)
    coverage=$(sed -n 's/.*DONE *\(cov: [0-9]* ft: [0-9]* corp: [0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' "$log" | tail -n1)
    if [ "$rc" = 0 ]; then
        echo "fuzz $target: ${executions:-?} executions $run, ${coverage:-no figures}, no findings" > "$report"
        return
    fi
    local input
    input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n1)
    {
        grep -E '^(==[0-9]+==ERROR|SUMMARY)' "$log" | head -n 4
        tail -n 30 "$log"
    } > "$log.excerpt"
    {
        echo "fuzz $target: FINDING after ${executions:-?} executions $run (exit $rc), log $log"
        if [ -n "$input" ]; then
            echo "  input kept in $input; replay: $program $input"
            echo "  once fixed, keep it: cp $input $root/tests/fuzz/regressions/$target/"
        fi
        echo bad
    } > "$report"
}

fuzz() {
    local kind="seeded, a fixed number of executions each"
    [ -n "$fuzz_seconds" ] && kind="$fuzz_seconds s each, at random"
    echo "== fuzzers, $kind, $jobs at a time"
    if ! CC=clang CXX=clang++ build "$fuzz_build" fuzzers \
        -DMARIVANE_SANITIZE=address -DMARIVANE_FUZZ=ON; then
        note "fuzz: the fuzzers do not build (clang and libclang-rt-14-dev needed)" bad
        return
    fi
    local seeds="$fuzz_build/fuzz-seeds" started=$SECONDS entry target folder runs
    make_seeds "$seeds"
    rm -rf "$fuzz_build/fuzz-logs"
    mkdir -p "$fuzz_build/fuzz-logs" "$fuzz_build/fuzz-findings"
    for entry in "${fuzzers[@]}"; do
        read -r target folder runs <<< "$entry"
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
        run_fuzzer "$target" "$seeds/$folder" "$runs" &
    done
    wait
    for entry in "${fuzzers[@]}"; do
        read -r target _ <<< "$entry"
        local report=$fuzz_build/fuzz-logs/$target.summary
        if [ ! -f "$report" ]; then
            note "fuzz $target: did not report" bad
        elif grep -qx bad "$report"; then
            cat "$fuzz_build/fuzz-logs/$target.log.excerpt"
            while IFS= read -r line; do
                [ "$line" = bad ] || note "$line"
            done < "$report"
            findings=$((findings + 1))
        else
            note "$(cat "$report")"
        fi
    done
    note "fuzz: ${#fuzzers[@]} fuzzers in $((SECONDS - started)) s"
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

#!/usr/bin/env bash
# One libFuzzer target's run, as ctest's fuzz_run_TARGET. Seeded by default, for a
# fixed number of executions, so that the same code, compiler and libraries give the
# same run, with the same executions and coverage, on any machine.
#   run_fuzzer.sh BUILD TARGET PROGRAM SEEDS REGRESSIONS EXECUTIONS
# Environment:
#   MARIVANE_FUZZ_SEED      the seed of the seeded run (default 1)
#   MARIVANE_FUZZ_SECONDS   fuzz for that many seconds at random instead, the corpus
#                           growing in BUILD/fuzz-corpus/TARGET from run to run
# The log is BUILD/fuzz-logs/TARGET.log; what the fuzzer finds is kept in
# BUILD/fuzz-findings, and the output says how to replay it and where it goes once fixed.
set -uo pipefail
[ $# = 6 ] || { echo "usage: $0 BUILD TARGET PROGRAM SEEDS REGRESSIONS EXECUTIONS" >&2; exit 2; }
build=$1 target=$2 program=$3 seeds=$4 regressions=$5 executions=$6
seed=${MARIVANE_FUZZ_SEED:-1}
seconds=${MARIVANE_FUZZ_SECONDS:-}
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "MARIVANE_FUZZ_SEED: not a number: $seed" >&2; exit 2; }
[ -z "$seconds" ] || { [[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ]; } ||
    { echo "MARIVANE_FUZZ_SECONDS: not a count of seconds: $seconds" >&2; exit 2; }
[ -d "$seeds" ] || { echo "no seeds in $seeds (the fixture fuzz_seeds makes them)" >&2; exit 2; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

logs=$build/fuzz-logs findings=$build/fuzz-findings
log=$logs/$target.log list=$logs/$target.inputs
mkdir -p "$logs" "$findings"

# The inputs it starts from, by name, in one list: libFuzzer keeps the order of the list
# (the files of a folder come in the file system's order). No newline at the end, which
# libFuzzer would take as part of the last name.
files=("$seeds"/*)
[ -d "$regressions" ] && files+=("$regressions"/*)
printf '%s\n' "${files[@]}" | LC_ALL=C sort | paste -sd, | tr -d '\n' > "$list"

options=(-timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-"
         -seed_inputs=@"$list")
began=$SECONDS
if [ -n "$seconds" ]; then
    corpus=$build/fuzz-corpus/$target
    mkdir -p "$corpus"
    # libFuzzer checks its time between inputs, each of which it stops after 20 s.
    timeout --kill-after=30 $((seconds + 300)) "$program" "${options[@]}" -max_total_time="$seconds" "$corpus" \
        > "$log" 2>&1
    rc=$?
    run="in $seconds s at random, $(find "$corpus" -type f | wc -l) inputs in the corpus"
else
    # No corpus folder: the run starts from the same inputs each time; no reload from a
    # folder, where timing would decide what is seen. Mutations from the values the code
    # compares are off: among them are addresses, which move with the paths and the
    # environment. The limit only stops a run gone wrong; it is far above any machine's.
    timeout --kill-after=30 3600 "$program" "${options[@]}" -seed="$seed" -runs="$executions" -reload=0 -use_cmp=0 \
        > "$log" 2>&1
    rc=$?
    run="(seed $seed, $((SECONDS - began)) s)"
fi

done_units=$(grep -Eo 'number_of_executed_units: [0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n1)
coverage=$(sed -n 's/.*DONE *\(cov: [0-9]* ft: [0-9]* corp: [0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' "$log" | tail -n1)
if [ "$rc" = 0 ]; then
    echo "fuzz $target: ${done_units:-?} executions $run, ${coverage:-no figures}, no findings"
    exit 0
fi
grep -E '^(==[0-9]+==ERROR|SUMMARY)' "$log" | head -n 4
tail -n 30 "$log"
[ "$rc" = 124 ] && echo "fuzz $target: stopped by the time limit"
echo "fuzz $target: FINDING after ${done_units:-?} executions $run (exit $rc), log $log"
input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n1)
if [ -n "$input" ]; then
    echo "  input kept in $input; replay: $program $input"
    echo "  once fixed, keep it: mkdir -p $regressions && cp $input $regressions/"
fi
exit 1

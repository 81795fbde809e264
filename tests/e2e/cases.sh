# A check made of independent cases, which ctest runs one a test, each on a virtual X
# server of its own (tests/e2e/e2e.cmake reads the table):
#   SCRIPT --list               the cases, one a line: the name, then its extra labels
#                               ("timing" where it measures time, "sound" where it listens)
#   SCRIPT PROGRAMS... CASE     set_up, that case, its counts
#   SCRIPT PROGRAMS...          set_up, every case one after another, the counts
# The script defines set_up (given its PROGRAMS), adds its cases with add_case and ends
# with `run_cases NUMBER_OF_PROGRAMS "$@"`. Source it after xvfb.sh.

case_names=()
case_labels=()
case_commands=()
skipped=0

add_case() { # name, extra labels (space-separated, may be empty), command words...
    case_names+=("$1")
    case_labels+=("$2")
    shift 2
    case_commands+=("$(printf '%q ' "$@")")
}

# A case that cannot run here: said, and the test reported as skipped when nothing
# else was checked.
skip() {
    echo "skip: $*"
    skipped=1
}

run_cases() { # number of programs, the script's arguments
    local programs=$1 i
    shift
    if [ "${1:-}" = --list ]; then
        for i in "${!case_names[@]}"; do
            echo "${case_names[i]}${case_labels[i]:+ ${case_labels[i]}}"
        done
        exit 0
    fi
    [ $# -ge "$programs" ] || { echo "usage: $0 --list | PROGRAMS($programs)... [CASE]"; exit 2; }
    set_up "${@:1:programs}"
    if [ $# = "$programs" ]; then
        for i in "${!case_commands[@]}"; do
            eval "${case_commands[i]}"
        done
    else
        local wanted=${*:programs+1:1}
        for i in "${!case_names[@]}"; do
            [ "${case_names[i]}" = "$wanted" ] && break
        done
        [ "${case_names[i]}" = "$wanted" ] || { echo "FAIL: no case $wanted"; exit 2; }
        eval "${case_commands[i]}"
        [ "$skipped" = 1 ] && [ "$passes" = 0 ] && [ "$failures" = 0 ] && exit 77
    fi
    finish
}

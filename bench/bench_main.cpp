// Brings the scene up, checks that the peer draws the same frames, runs every
// benchmark and prints the summary table. Exits with 1 when the set-up or a check
// fails; the targets are reported, not enforced, since timings vary from run to run.
#include "bench/benchmarks.h"
#include "bench/setup.h"
#include "bench/table.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!prepare_bench()) return 1;
    register_frame_benchmarks();
    register_operation_benchmarks();
    if (!register_convert_benchmarks()) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_table();
    release_convert_benchmarks();
    finish_bench();
    benchmark::Shutdown();
    return 0;
}

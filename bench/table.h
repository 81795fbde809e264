// The summary after a run: one row per measured thing, ours beside SDL's and the
// floor, with the ratios and the targets.
#pragma once
#include <benchmark/benchmark.h>

// Keeps the fastest time per iteration of every benchmark over its repetitions (the
// one least disturbed by other work on the machine); prints only the machine's context.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
};

// False when a target does not hold.
bool print_table();

// The summary after a run: one row per measured thing, ours beside SDL's and the
// floor, with the ratios and the targets.
#pragma once
#include <benchmark/benchmark.h>

// Passes every run on to the console and keeps its time per iteration.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
};

// False when a target does not hold.
bool print_table();

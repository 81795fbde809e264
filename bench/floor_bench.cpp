#include "bench/floor.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Larger than anything measured; made once, before any timing.
constexpr size_t floor_buffer_bytes = 2 * 1024 * 1024;
std::vector<uint8_t> floor_source(floor_buffer_bytes, 1);
std::vector<uint8_t> floor_target(floor_buffer_bytes, 0);

void touch(benchmark::State& state, size_t filled, size_t copied)
{
    for (auto _ : state) {
        if (filled) std::memset(floor_target.data(), 251, filled);
        if (copied) std::memcpy(floor_target.data(), floor_source.data(), copied);
        benchmark::DoNotOptimize(floor_target.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

void register_floor(const std::string& row, int64_t filled, int64_t copied)
{
    const auto f = static_cast<size_t>(filled), c = static_cast<size_t>(copied);
    benchmark::RegisterBenchmark((row + "/floor").c_str(), [f, c](benchmark::State& s) { touch(s, f, c); });
}

#include "bench/floor.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Larger than anything measured; made once, before any timing. The source holds no
// zero, so memchr for one reads every byte it is given.
constexpr size_t floor_buffer_bytes = 2 * 1024 * 1024;
std::vector<uint8_t> floor_source(floor_buffer_bytes, 1);
std::vector<uint8_t> floor_target(floor_buffer_bytes, 0);

void touch(benchmark::State& state, size_t written, size_t copied, size_t reread)
{
    for (auto _ : state) {
        if (written) std::memset(floor_target.data(), 251, written);
        if (copied) std::memcpy(floor_target.data(), floor_source.data(), copied);
        if (reread) benchmark::DoNotOptimize(std::memchr(floor_source.data(), 0, reread));
        benchmark::DoNotOptimize(floor_target.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

void register_floor(const std::string& row, int64_t written, int64_t copied, int64_t reread, const char* column)
{
    const auto w = static_cast<size_t>(written), c = static_cast<size_t>(copied), r = static_cast<size_t>(reread);
    benchmark::RegisterBenchmark((row + "/" + column).c_str(), [w, c, r](benchmark::State& s) { touch(s, w, c, r); });
}

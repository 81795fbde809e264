// A whole frame of each phase: the intro's render_frame against the fair and the naive
// SDL peers' replay of the same drawing calls, and the floor for the bytes they touch.
#include "bench/benchmarks.h"
#include "bench/floor.h"
#include "bench/sdl_peer.h"
#include "bench/setup.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void ours(benchmark::State& state, const BenchFrame* frame)
{
    for (auto _ : state) {
        restore_scene(frame->state);
        render_frame();
    }
}

void peer(benchmark::State& state, const BenchFrame* frame, PeerKind kind)
{
    for (auto _ : state) replay_on_peer(frame->ops, kind);
}

} // namespace

void register_frame_benchmarks()
{
    for (const BenchFrame& frame : bench_frames) {
        const std::string row = std::string("frame_") + frame.name;
        benchmark::RegisterBenchmark((row + "/ours").c_str(), ours, &frame);
        benchmark::RegisterBenchmark((row + "/fair").c_str(), peer, &frame, fair_peer);
        benchmark::RegisterBenchmark((row + "/naive").c_str(), peer, &frame, naive_peer);
        const FrameBytes bytes = frame_bytes(frame.ops);
        register_floor(row, bytes.filled, bytes.copied, bytes.reread);
    }
}

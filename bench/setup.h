// What every benchmark works on: the scene at its three frames, the drawing calls of
// each, and the SDL twins; checked once so that ours and the peer draw the same.
#pragma once
#include "bench/recorder.h"
#include "bench/scene.h"

enum BenchPhase : int32_t { bench_opening, bench_show, bench_farewell, bench_phases };

struct BenchFrame {
    const char* name;
    SceneState state;
    FrameOps ops;
};

extern BenchFrame bench_frames[bench_phases];

// False, with the reason on standard error, when the scene cannot be brought up or the
// peer's replay of a frame differs from the frame the intro drew.
bool prepare_bench();
void finish_bench();

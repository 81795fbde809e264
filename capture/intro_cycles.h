// How long the show runs before each of its parts comes round, derived from the
// effects' data and the module: the scroller's text, the writer's pages and the tune.
#pragma once
#include "platform/frame_rate.h"

#include <cstdint>
#include <string>

struct IntroCycles {
    uint32_t scroller_frames = 0; // the strip shows the same text again, to the pixel
    // The four pages: each hold lasts until the wall clock's whole seconds have moved
    // on five times, so the cycle lies within a range of frames.
    uint32_t writer_min_frames = 0, writer_max_frames = 0;
    // The tune's first pass, and what repeats after it (from the order its end jumps
    // back to); 0 without the module.
    uint32_t tune_first_pass_ms = 0, tune_loop_ms = 0;
};

IntroCycles intro_cycles(FrameRate rate);
// The help's paragraph on them, at `rate`.
std::string cycles_text(FrameRate rate);

// A count of presents for checking the frame rate on a real display: frames,
// repeated pictures and the frames per second between the first and the last frame,
// as one line.
#pragma once
#include "platform/shared/pacing/pacer.h"

#include <cstddef>
#include <cstdint>

struct PresentStats {
    int64_t frames = 0;  // new frames presented
    int64_t repeats = 0; // the same picture presented again
    int64_t first_ns = 0, last_ns = 0;
    int64_t longest_gap_ns = 0; // between two new frames
};

void stats_count(PresentStats& stats, int64_t now_ns, bool new_frame);
// "present stats: frames F repeats R seconds S fps X refresh_hz H pacing P longest_gap_ms G"
void stats_line(const PresentStats& stats, const Pacer& pacer, char* out, size_t size);

// The 60 Hz frame clock on the page (the pacing itself: platform/shared/pacing/pacer.h). The
// browser calls back once per display refresh (requestAnimationFrame) and says
// nothing of the display's rate, so the first callbacks measure it; from then on
// each callback is a present that waited for the refresh: the frame shown on it
// either stays for the next refresh too, or the next frame follows.
#pragma once
#include "platform/shared/pacing/pacer.h"

#include <cstdint>

struct WebFrameClock {
    static constexpr int32_t measured_intervals = 16;
    Pacer pacer;
    int64_t refresh_ns = 0; // as measured
    double measure_start_ms = -1.0;
    double intervals_ms[measured_intervals] = {};
    int32_t intervals = 0;
    double last_refresh_ms = 0.0;
    bool display_known = false;
    bool holding = false;      // the picture on screen stays for the next refresh
    int64_t wait_until_ns = 0; // the end of a sleep the pacer asked for, or 0
};

// The refresh period in nanoseconds from refresh intervals: their lower quartile.
// A busy page misses refreshes, which only makes intervals longer, so the shorter
// ones are the display's. 0 when there are none.
int64_t refresh_from_intervals(const double* intervals_ms, int32_t count);

// Feeds one callback's timestamp to the measurement; true once the display is known.
bool web_frame_clock_measure(WebFrameClock& clock, double refresh_ms);

// A callback came at `refresh_ms`, with a new frame put on screen (`new_frame`) or
// the picture left as it was: every refresh is a present to the pacer. True: the
// next refresh keeps the same picture.
bool web_frame_clock_holds(WebFrameClock& clock, double refresh_ms, bool new_frame);

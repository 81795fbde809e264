// What the web backend's files share: the clocks of the page's test mode and the
// count of presented frames they run on.
#pragma once
#include "platform/frame_rate.h"

#include <cstdint>

struct WebClock {
    // In test mode the clocks follow the capture tool's rule: time passes only by
    // the frames presented and the sleeps, starting at `start_time`.
    bool test_mode = false;
    int64_t start_time = 0;      // seconds since 1970
    FrameRate rate;              // of the capture it is compared with
    uint64_t slept_ms = 0;
    uint64_t presents = 0;
};

extern WebClock web_clock;

// Virtual milliseconds since the start: the sleeps plus the frame_time of the
// frames presented.
uint64_t web_elapsed_ms();

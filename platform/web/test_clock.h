#pragma once
// The page's test mode: its clocks then follow the capture tool's rule, from
// start_time (seconds since 1970), at rate. Set before the intro starts.
#include "platform/frame_rate.h"

#include <cstdint>

void web_start_test_clock(int64_t start_time, FrameRate rate);

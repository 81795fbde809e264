// Times on the capture's command line (--from, --duration, --press-at): seconds, m:ss
// or a number of frames, turned into frame numbers at the run's rate in one place.
#pragma once
#include "platform/frame_rate.h"

#include <cstdint>
#include <string>

struct CaptureTime {
    uint64_t count = 0; // in units of which `unit` make a second, or frames when `unit` is 0
    uint32_t unit = 1;
};

// "12", "12.5" (up to 6 places), "1:30", "1:30.5" (minutes, then seconds below 60) or
// "90f" (the instant after 90 frames). False, and `time` kept, otherwise.
bool parse_capture_time(const std::string& text, CaptureTime& time);
// The frames that start before `time` at `rate`: ceil(time x rate), so the frame that
// starts at or after `time` is the one after them.
uint64_t frames_before_time(const CaptureTime& time, FrameRate rate);
// The frames that start before `from` + `length`, added exactly.
uint64_t frames_before_end(const CaptureTime& from, const CaptureTime& length, FrameRate rate);

// A frame rate's text, as the capture tool's --fps and the page's ?fps= take it: one
// rule, so that frame k of the page's test mode is frame k of the capture.
#pragma once
#include "platform/frame_rate.h"

#include <cstdint>
#include <string>

constexpr uint32_t max_rate_term = 1'000'000;

// "60", "60000/1001", "12.5", and the decimal names of the /1001 rates ("59.94",
// "29.97", "23.976", "119.88"...) taken as those rates. Between 1 and 1000 frames a
// second, each term at most max_rate_term, in lowest terms. False, and `rate` kept,
// otherwise.
bool parse_frame_rate(const std::string& text, FrameRate& rate);

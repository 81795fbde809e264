// The capture's frame rate as an exact fraction, so that 60000/1001 (the NTSC
// rate a player shows as 59.94) keeps its clocks and its samples exact.
#pragma once
#include <cstdint>
#include <string>

struct FrameRate {
    uint32_t frames = 60;  // per `seconds`, in lowest terms
    uint32_t seconds = 1;
};

constexpr uint32_t max_rate_term = 1'000'000;

// "60", "60000/1001", "12.5", and the decimal names of the /1001 rates ("59.94",
// "29.97", "23.976", "119.88"...) taken as those rates. Between 1 and 1000 frames a
// second, each term at most max_rate_term. False, and `rate` kept, otherwise.
bool parse_frame_rate(const std::string& text, FrameRate& rate);
// "60" for a whole rate, else "60000/1001", or with another separator ("60000:1001").
std::string frame_rate_text(const FrameRate& rate, char separator = '/');
double frames_per_second(const FrameRate& rate);

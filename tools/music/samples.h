// The six samples, each made by a formula: two drums played at a fixed rate and
// four tones tuned by their cycle length in samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Drums are made for the rate at which the note C-4 plays them (relative note +12).
constexpr double drum_rate = 16726.0;
// The drum sample holds the snare from its start and the hat from this offset on,
// which the sample-offset effect reaches in units of 256 samples.
constexpr uint32_t hat_offset_pages = 0x0c;
constexpr size_t hat_offset = hat_offset_pages * 256;

// Samples per cycle of the tones' fundamental at the note they are tuned to.
constexpr int bass_cycle = 128;
constexpr int lead_cycle = 64;
constexpr int pluck_cycle = 32;
constexpr int pad_cycle = 64;

// The pad's loop is made of whole cycles of a root and its fifth, so it grows in
// steps of two root cycles; below this length its chorus would beat too fast.
constexpr size_t pad_length_step = 2 * pad_cycle;
constexpr size_t pad_minimum_length = 8192;

struct LoopedSample {
    std::vector<int8_t> data;
    uint32_t loop_start = 0;
    uint32_t loop_length = 0;
};

std::vector<int8_t> kick_sample();
std::vector<int8_t> snare_hat_sample();
std::vector<int8_t> pluck_sample();
LoopedSample bass_sample();
LoopedSample lead_sample();
// Exactly length samples; throws when length is below pad_minimum_length.
LoopedSample pad_sample(size_t length);

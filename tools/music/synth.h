// Small helpers shared by the sample formulas.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr double two_pi = 6.283185307179586;

// A fixed linear congruential generator, so that every build makes the same noise.
struct NoiseSource {
    uint32_t state = 0x2545f491;
};
double next_noise(NoiseSource& noise);      // -1 to 1

// Scales the signal so that its largest magnitude is peak (0 to 1).
void normalise(std::vector<double>& signal, double peak);
// Fades the last count values linearly to zero, so a one-shot sample ends in silence.
void fade_tail(std::vector<double>& signal, size_t count);
std::vector<int8_t> to_8bit(const std::vector<double>& signal);

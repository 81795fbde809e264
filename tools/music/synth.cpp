#include "tools/music/synth.h"

#include <algorithm>
#include <cmath>

double next_noise(NoiseSource& noise)
{
    noise.state = noise.state * 1664525u + 1013904223u;
    return static_cast<double>(noise.state >> 8) / 8388607.5 - 1.0;
}

void normalise(std::vector<double>& signal, double peak)
{
    double largest = 0.0;
    for (double value : signal) largest = std::max(largest, std::fabs(value));
    if (largest == 0.0) return;
    for (double& value : signal) value *= peak / largest;
}

void fade_tail(std::vector<double>& signal, size_t count)
{
    count = std::min(count, signal.size());
    size_t first = signal.size() - count;
    for (size_t i = 0; i < count; ++i)
        signal[first + i] *= static_cast<double>(count - 1 - i) / static_cast<double>(count);
}

std::vector<int8_t> to_8bit(const std::vector<double>& signal)
{
    std::vector<int8_t> out;
    out.reserve(signal.size());
    for (double value : signal) {
        double scaled = std::round(std::clamp(value, -1.0, 1.0) * 127.0);
        out.push_back(static_cast<int8_t>(scaled));
    }
    return out;
}

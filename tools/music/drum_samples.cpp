#include "tools/music/samples.h"
#include "tools/music/synth.h"

#include <cmath>

namespace {

constexpr size_t kick_length = 3600;
constexpr size_t snare_fade_start = 2400;
constexpr size_t snare_fade_end = 3000;
constexpr size_t hat_length = 1152;

// A sine that falls from about 170 Hz to 46 Hz, with a short noise click on top,
// saturated a little for punch.
std::vector<double> kick_signal()
{
    NoiseSource noise;
    std::vector<double> signal(kick_length);
    double phase = 0.0;
    for (size_t i = 0; i < kick_length; ++i) {
        double t = static_cast<double>(i) / drum_rate;
        double frequency = 46.0 + 125.0 * std::exp(-t / 0.03);
        double body = std::exp(-t / 0.14) * std::sin(phase);
        double click = 0.35 * std::exp(-t / 0.0012) * next_noise(noise);
        signal[i] = std::tanh(1.8 * (body + click));
        phase += two_pi * frequency / drum_rate;
    }
    fade_tail(signal, 600);
    normalise(signal, 0.99);
    return signal;
}

double snare_gate(size_t i)
{
    if (i < snare_fade_start) return 1.0;
    if (i >= snare_fade_end) return 0.0;
    return static_cast<double>(snare_fade_end - i) / static_cast<double>(snare_fade_end - snare_fade_start);
}

// A short tone body under mildly brightened noise.
std::vector<double> snare_signal()
{
    NoiseSource noise;
    std::vector<double> signal(hat_offset);
    double phase = 0.0;
    double previous_noise = 0.0;
    for (size_t i = 0; i < hat_offset; ++i) {
        double t = static_cast<double>(i) / drum_rate;
        double frequency = 175.0 + 60.0 * std::exp(-t / 0.012);
        double body = 0.55 * std::exp(-t / 0.05) * std::sin(phase);
        double white = next_noise(noise);
        double rattle = 0.75 * std::exp(-t / 0.07) * (white - 0.6 * previous_noise);
        previous_noise = white;
        signal[i] = std::tanh(1.5 * (body + rattle)) * snare_gate(i);
        phase += two_pi * frequency / drum_rate;
    }
    normalise(signal, 0.99);
    return signal;
}

// Noise differentiated once, so only its upper half remains, and gone in 70 ms.
std::vector<double> hat_signal()
{
    NoiseSource noise{0x9e3779b9};
    std::vector<double> signal(hat_length);
    double previous_noise = 0.0;
    for (size_t i = 0; i < hat_length; ++i) {
        double t = static_cast<double>(i) / drum_rate;
        double white = next_noise(noise);
        signal[i] = std::exp(-t / 0.022) * (white - previous_noise);
        previous_noise = white;
    }
    fade_tail(signal, 200);
    normalise(signal, 0.99);
    return signal;
}

} // namespace

std::vector<int8_t> kick_sample() { return to_8bit(kick_signal()); }

std::vector<int8_t> snare_hat_sample()
{
    std::vector<double> signal = snare_signal();
    std::vector<double> hat = hat_signal();
    signal.insert(signal.end(), hat.begin(), hat.end());
    return to_8bit(signal);
}

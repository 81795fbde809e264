#include "tools/music/samples.h"
#include "tools/music/synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr double pi = two_pi / 2.0;

// The bass: a saw whose upper harmonics die away over its first cycles, as if a
// filter closed, and then one steady cycle that loops.
constexpr int bass_attack_cycles = 8;
constexpr int bass_harmonics = 48;

double bass_darkness(double cycles)
{
    double left = std::max(0.0, 1.0 - cycles / bass_attack_cycles);
    return 0.30 - 0.24 * left * left;
}

// The lead: a pulse whose width swings once over the loop of whole cycles.
constexpr int lead_loop_cycles = 64;
constexpr int lead_harmonics = 28;

// The pluck: harmonics that decay the faster the higher they are.
constexpr size_t pluck_length = 4096;
constexpr int pluck_harmonics = 14;
constexpr double pluck_reference_rate = 261.63 * pluck_cycle;  // samples per second at C-4

struct PadVoice {
    int cycles;                 // whole cycles in the loop
    double level;
    double phase;
};

// The smoothing of a truncated Fourier series, against ringing at the pulse's edges.
double lanczos(int harmonic, int harmonics)
{
    double x = pi * harmonic / (harmonics + 1);
    return std::sin(x) / x;
}

double pulse(double phase, double width)
{
    double value = 0.0;
    for (int h = 1; h <= lead_harmonics; ++h)
        value += 4.0 / (h * pi) * std::sin(h * pi * width) * std::cos(two_pi * h * phase - h * pi * width) *
                 lanczos(h, lead_harmonics);
    return value;
}

// A soft saw: its harmonics fall faster than 1/h, and none reaches above 0.42 of
// the sample rate so the loop holds no aliasing.
double soft_saw(const PadVoice& voice, size_t i, size_t loop_length)
{
    double frequency = static_cast<double>(voice.cycles) / static_cast<double>(loop_length);
    double value = 0.0;
    for (int h = 1; h * frequency < 0.42; ++h) {
        double lowpass = 1.0 / (1.0 + (h / 6.0) * (h / 6.0));
        value += std::sin(two_pi * h * frequency * static_cast<double>(i) + voice.phase * h) * lowpass / h;
    }
    return voice.level * value;
}

// Root, fifth and octave, each as two saws a whole cycle apart over the loop, so
// that they beat slowly against each other.
std::vector<PadVoice> pad_voices(size_t loop_length)
{
    int root = static_cast<int>(loop_length / pad_cycle);
    int fifth = root * 3 / 2;
    NoiseSource noise{0x51ed270b};
    std::vector<PadVoice> voices;
    const std::pair<int, double> partials[] = {{root, 1.0}, {fifth, 0.6}, {2 * root, 0.45}};
    for (auto [cycles, level] : partials)
        for (int spread : {-1, 1})
            voices.push_back({cycles + spread, level, pi * next_noise(noise)});
    return voices;
}

} // namespace

LoopedSample bass_sample()
{
    size_t length = (bass_attack_cycles + 1) * bass_cycle;
    std::vector<double> signal(length);
    for (size_t i = 0; i < length; ++i) {
        double cycles = static_cast<double>(i) / bass_cycle;
        double darkness = bass_darkness(cycles);
        double value = 0.6 * std::sin(two_pi * cycles);
        for (int h = 1; h <= bass_harmonics; ++h)
            value += std::exp(-(h - 1) * darkness) * std::sin(two_pi * h * cycles) / h;
        signal[i] = value;
    }
    normalise(signal, 0.95);
    return {to_8bit(signal), static_cast<uint32_t>(bass_attack_cycles * bass_cycle), bass_cycle};
}

LoopedSample lead_sample()
{
    size_t length = lead_loop_cycles * lead_cycle;
    std::vector<double> signal(length);
    for (size_t i = 0; i < length; ++i) {
        double phase = static_cast<double>(i % lead_cycle) / lead_cycle;
        double width = 0.5 + 0.3 * std::sin(two_pi * static_cast<double>(i) / static_cast<double>(length));
        signal[i] = pulse(phase, width);
    }
    normalise(signal, 0.95);
    return {to_8bit(signal), 0, static_cast<uint32_t>(length)};
}

std::vector<int8_t> pluck_sample()
{
    std::vector<double> signal(pluck_length);
    for (size_t i = 0; i < pluck_length; ++i) {
        double t = static_cast<double>(i) / pluck_reference_rate;
        double cycles = static_cast<double>(i) / pluck_cycle;
        double value = 0.0;
        for (int h = 1; h <= pluck_harmonics; ++h)
            value += std::exp(-t * (4.0 + 2.5 * h)) * std::sin(two_pi * h * cycles) / h;
        signal[i] = value * std::min(1.0, static_cast<double>(i) / 6.0);
    }
    fade_tail(signal, 400);
    normalise(signal, 0.95);
    return to_8bit(signal);
}

LoopedSample pad_sample(size_t length)
{
    if (length < pad_minimum_length)
        throw std::runtime_error("the pad needs " + std::to_string(pad_minimum_length) + " samples, only " +
                                 std::to_string(length) + " are left");
    size_t loop_length = length / pad_length_step * pad_length_step;
    std::vector<PadVoice> voices = pad_voices(loop_length);
    std::vector<double> signal(length);
    for (size_t i = 0; i < length; ++i)
        for (const PadVoice& voice : voices) signal[i] += soft_saw(voice, i, loop_length);
    normalise(signal, 0.95);
    return {to_8bit(signal), static_cast<uint32_t>(length - loop_length), static_cast<uint32_t>(loop_length)};
}

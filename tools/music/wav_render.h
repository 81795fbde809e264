// Plays the module with libxmp, as the intro does, into a WAV file for listening.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RenderSummary {
    double seconds = 0.0;
    double loop_seconds = 0.0;      // from the loop's first return to its second
};

// 44100 Hz, 16-bit stereo: the intro once and the loop twice, so that both joins
// into position 1 are heard.
RenderSummary render_wav(const std::vector<uint8_t>& module, const std::string& path);

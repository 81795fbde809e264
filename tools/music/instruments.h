// The six instruments: their samples, envelopes, tuning, panning and vibrato.
#pragma once
#include "tools/music/xm_module.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint8_t kick_instrument = 1;
constexpr uint8_t snare_hat_instrument = 2;
constexpr uint8_t bass_instrument = 3;
constexpr uint8_t lead_instrument = 4;
constexpr uint8_t pluck_instrument = 5;
constexpr uint8_t pad_instrument = 6;      // last: its sample takes the room that is left

// The pad is given its sample length: the file size fits it.
std::vector<XmInstrument> make_instruments(size_t pad_length);

// The six instruments: their samples, envelopes, tuning, panning and vibrato.
#pragma once
#include "tools/music/xm_module.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Numbered from 1 in the module's order, which make_instruments keeps. The pad is
// last: its sample takes the room that is left.
enum InstrumentNumber : uint8_t {
    kick_instrument = 1,
    snare_hat_instrument,
    bass_instrument,
    lead_instrument,
    pluck_instrument,
    pad_instrument,
};

// The pad is given its sample length: the file size fits it.
std::vector<XmInstrument> make_instruments(size_t pad_length);

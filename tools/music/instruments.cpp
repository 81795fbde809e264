#include "tools/music/instruments.h"
#include "tools/music/samples.h"

#include <cmath>
#include <utility>

namespace {

// With the Amiga table C-4 plays a sample at 8363 Hz. A tone whose cycle is 32
// samples then sounds 0.019 semitones below C4; relative note and finetune make
// up for that and for longer cycles.
void tune_to_cycle(XmSample& sample, int cycle)
{
    double semitones = 12.0 * std::log2(440.0 * cycle / 8363.0) - 9.0;
    int whole = static_cast<int>(std::floor(semitones + 0.5 / 128.0));
    sample.relative_note = static_cast<int8_t>(whole);
    sample.finetune = static_cast<int8_t>(std::lround((semitones - whole) * 128.0));
}

XmSample one_shot(const char* name, std::vector<int8_t> data)
{
    XmSample sample;
    sample.name = name;
    sample.data = std::move(data);
    return sample;
}

XmSample looped(const char* name, LoopedSample made)
{
    XmSample sample;
    sample.name = name;
    sample.data = std::move(made.data);
    sample.loops = true;
    sample.loop_start = made.loop_start;
    sample.loop_length = made.loop_length;
    return sample;
}

XmInstrument kick()
{
    XmInstrument instrument{"kick", {}, {}, {}, 0, one_shot("sine drop", kick_sample())};
    instrument.sample.relative_note = 12;
    instrument.sample.volume = 48;
    return instrument;
}

// The envelope ends the snare before it would run into the hat behind it.
XmInstrument snare_hat()
{
    XmInstrument instrument{"snare / hat at 9-0C", {}, {}, {}, 0, one_shot("noise", snare_hat_sample())};
    instrument.volume_envelope.points = {{0, 64}, {6, 64}, {8, 0}};
    instrument.sample.relative_note = 12;
    instrument.sample.volume = 46;
    instrument.sample.panning = 136;
    return instrument;
}

XmInstrument bass()
{
    XmInstrument instrument{"rubber bass", {}, {}, {}, 0x0c00, looped("saw, closing", bass_sample())};
    instrument.volume_envelope.points = {{0, 64}, {6, 52}, {24, 44}};
    instrument.volume_envelope.sustain_point = 2;
    tune_to_cycle(instrument.sample, bass_cycle);
    instrument.sample.volume = 34;
    return instrument;
}

XmInstrument lead()
{
    XmInstrument instrument{"pulse lead", {}, {}, {0, 24, 3, 24}, 0x0800, looped("pulse, width swing", lead_sample())};
    instrument.volume_envelope.points = {{0, 28}, {1, 64}, {10, 52}};
    instrument.volume_envelope.sustain_point = 2;
    tune_to_cycle(instrument.sample, lead_cycle);
    instrument.sample.volume = 40;
    instrument.sample.panning = 120;
    return instrument;
}

XmInstrument pluck()
{
    XmInstrument instrument{"glass pluck", {}, {}, {}, 0, one_shot("decaying saw", pluck_sample())};
    tune_to_cycle(instrument.sample, pluck_cycle);
    instrument.sample.volume = 26;
    instrument.sample.panning = 88;
    return instrument;
}

XmInstrument pad(size_t length)
{
    XmInstrument instrument{"party pad", {}, {}, {}, 0x0300, looped("root fifth octave", pad_sample(length))};
    instrument.volume_envelope.points = {{0, 0}, {14, 64}, {48, 56}};
    instrument.volume_envelope.sustain_point = 2;
    tune_to_cycle(instrument.sample, pad_cycle);
    instrument.sample.volume = 30;
    instrument.sample.panning = 168;
    return instrument;
}

} // namespace

std::vector<XmInstrument> make_instruments(size_t pad_length)
{
    return {kick(), snare_hat(), bass(), lead(), pluck(), pad(pad_length)};
}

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

// How an instrument plays its sample. A tone's sample is tuned from its cycle
// length; a drum's, which has none, by its relative note.
struct Voicing {
    std::vector<XmEnvelopePoint> envelope = {};
    int sustain_point = -1;
    XmVibrato vibrato = {};
    uint16_t fadeout = 0;
    int cycle = 0;
    int8_t relative_note = 0;
    uint8_t volume = 64;
    uint8_t panning = 128;
};

XmInstrument instrument(const char* name, XmSample sample, const Voicing& voicing)
{
    XmInstrument made{name, {}, {}, voicing.vibrato, voicing.fadeout, std::move(sample)};
    made.volume_envelope.points = voicing.envelope;
    made.volume_envelope.sustain_point = voicing.sustain_point;
    if (voicing.cycle > 0) tune_to_cycle(made.sample, voicing.cycle);
    else made.sample.relative_note = voicing.relative_note;
    made.sample.volume = voicing.volume;
    made.sample.panning = voicing.panning;
    return made;
}

} // namespace

std::vector<XmInstrument> make_instruments(size_t pad_length)
{
    return {
        instrument("kick", one_shot("sine drop", kick_sample()), {.relative_note = 12, .volume = 48}),
        // The envelope ends the snare before it would run into the hat behind it.
        instrument("snare / hat at 9-0C", one_shot("noise", snare_hat_sample()),
                   {.envelope = {{0, 64}, {6, 64}, {8, 0}}, .relative_note = 12, .volume = 46, .panning = 136}),
        instrument("rubber bass", looped("saw, closing", bass_sample()),
                   {.envelope = {{0, 64}, {6, 52}, {24, 44}},
                    .sustain_point = 2,
                    .fadeout = 0x0c00,
                    .cycle = bass_cycle,
                    .volume = 34}),
        instrument("pulse lead", looped("pulse, width swing", lead_sample()),
                   {.envelope = {{0, 28}, {1, 64}, {10, 52}},
                    .sustain_point = 2,
                    .vibrato = {0, 24, 3, 24},
                    .fadeout = 0x0800,
                    .cycle = lead_cycle,
                    .volume = 40,
                    .panning = 120}),
        instrument("glass pluck", one_shot("decaying saw", pluck_sample()),
                   {.cycle = pluck_cycle, .volume = 26, .panning = 88}),
        instrument("party pad", looped("root fifth octave", pad_sample(pad_length)),
                   {.envelope = {{0, 0}, {14, 64}, {48, 56}},
                    .sustain_point = 2,
                    .fadeout = 0x0300,
                    .cycle = pad_cycle,
                    .volume = 30,
                    .panning = 168}),
    };
}

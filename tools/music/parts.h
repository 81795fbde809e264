// Builders for the tracks of the score: drums from step strings, bass, arpeggios
// and pad from rhythm strings over the chords, and the second lead voice (an echo
// or a third above) from the lead.
#pragma once
#include "tools/music/notation.h"

#include <initializer_list>
#include <string_view>
#include <vector>

struct DrumVoice {
    uint8_t instrument = 0;
    uint8_t note = 0;
    int normal_volume = -1;     // for 'x'; -1 leaves the sample's own volume
    int accent_volume = 64;     // for 'X'
    int ghost_volume = 20;      // for 'g'
    uint8_t effect = 0;
    uint8_t param = 0;
};

// One character a row: '.' nothing, 'x' a hit, 'X' an accent, 'g' a ghost note,
// '1' to '9' a hit at volume 7 times the digit plus one. Spaces are ignored.
// The bars of this and every rhythm below follow each other and repeat until they
// fill the pattern's rows exactly.
Track drum_track(std::initializer_list<std::string_view> bars, int rows, const DrumVoice& voice);

// Bass: 'L' the root low, 'H' an octave up, 'F' the fifth, '=' key off, '.'
// nothing.
Track bass_line(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords);
// Arpeggio: '0' to '6' the chord's tones upwards from the root (root, third, fifth,
// root an octave up, ...), '=' key off, '.' nothing.
Track arp_line(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords);
// Chip chord: 'a' strikes the root and arpeggiates third and fifth on every tick,
// '-' keeps the arpeggio going on the sounding note, '.' nothing.
Track chip_chord_line(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords);
// The pad strikes each chord's root where the chord starts.
Track pad_line(const std::vector<ChordRow>& chords);

// Sets the volume of the notes from first to last row, moving evenly from one
// value to the other: fades and crescendos.
void ramp_volume(Track& track, int first_row, int last_row, int from, int to);

// The lead delayed by the given rows at a lower volume and panned aside; the first
// rows carry the end of the lead heard before.
Track echo_of(const Track& lead, const Track& lead_before, int delay, int volume, uint8_t panning);
// Every lead note a third higher in G major.
Track third_above(const Track& lead, int volume, uint8_t panning);

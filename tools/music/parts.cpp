#include "tools/music/parts.h"
#include "tools/music/instruments.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr uint8_t set_panning_effect = 0x8;
constexpr uint8_t arpeggio_effect = 0x0;
constexpr int g_major[] = {7, 9, 11, 0, 2, 4, 6};

std::string without_spaces(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

// The step for every row: the bars one after the other, repeated until they
// fill the rows, which they must do exactly.
std::string step_rows(std::initializer_list<std::string_view> bars, size_t rows)
{
    std::string steps;
    for (std::string_view bar : bars) steps += without_spaces(bar);
    if (steps.empty() || rows % steps.size() != 0)
        throw std::runtime_error("steps do not fill the pattern: " + steps);
    std::string out;
    while (out.size() < rows) out += steps;
    return out;
}

// The chord's root as a note whose pitch class lies lowest at or above lowest.
uint8_t root_note(const Chord& chord, uint8_t lowest)
{
    int note = lowest;
    while ((note - 1) % 12 != chord.root) ++note;
    return static_cast<uint8_t>(note);
}

int chord_tone(const Chord& chord, int index) { return 12 * (index / 3) + chord.tones[index % 3]; }

uint8_t arpeggio_param(const Chord& chord)
{
    return static_cast<uint8_t>(chord.tones[1] * 16 + chord.tones[2]);
}

int scale_step(int pitch_class)
{
    for (int i = 0; i < 7; ++i)
        if (g_major[i] == pitch_class) return i;
    throw std::runtime_error("a lead note outside G major cannot be harmonised");
}

int third_above_note(int note)
{
    int step = scale_step((note - 1) % 12);
    int up = (g_major[(step + 2) % 7] - (note - 1) % 12 + 12) % 12;
    return note + up;
}

XmCell second_voice_cell(const XmCell& lead, int note, int volume, uint8_t panning)
{
    if (lead.note == key_off_note) return {key_off_note, 0, 0, 0, 0};
    if (lead.note == 0) return {};
    return {static_cast<uint8_t>(note), lead_instrument, static_cast<uint8_t>(0x10 + volume), set_panning_effect,
            panning};
}

// A track played over the chords: the rhythm's steps one a row, and `set_cell`
// writing the cell of every row whose step is not '.'.
template <typename SetCell>
Track chord_track(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords, SetCell set_cell)
{
    std::string steps = step_rows(rhythm, chords.size());
    Track track(chords.size());
    for (size_t row = 0; row < chords.size(); ++row)
        if (steps[row] != '.') set_cell(track[row], steps[row], chords[row].chord);
    return track;
}

} // namespace

Track drum_track(std::initializer_list<std::string_view> bars, int rows, const DrumVoice& voice)
{
    Track track;
    for (char step : step_rows(bars, static_cast<size_t>(rows))) {
            XmCell cell{voice.note, voice.instrument, 0, voice.effect, voice.param};
            int volume = -1;
            if (step == '.') cell = {};
            else if (step == 'x') volume = voice.normal_volume;
            else if (step == 'X') volume = voice.accent_volume;
            else if (step == 'g') volume = voice.ghost_volume;
            else if (step >= '1' && step <= '9') volume = 7 * (step - '0') + 1;
            else throw std::runtime_error(std::string("not a drum step: ") + step);
            if (volume >= 0) cell.volume = static_cast<uint8_t>(0x10 + volume);
            track.push_back(cell);
    }
    return track;
}

Track bass_line(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords)
{
    return chord_track(rhythm, chords, [](XmCell& cell, char step, const Chord& chord) {
        int low = root_note(chord, note_number("E-1"));
        if (step == '=') cell.note = key_off_note;
        else if (step == 'L') cell = {static_cast<uint8_t>(low), bass_instrument, 0, 0, 0};
        else if (step == 'H') cell = {static_cast<uint8_t>(low + 12), bass_instrument, 0, 0, 0};
        else if (step == 'F') cell = {static_cast<uint8_t>(low + chord.tones[2]), bass_instrument, 0, 0, 0};
        else throw std::runtime_error(std::string("not a bass step: ") + step);
    });
}

Track arp_line(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords)
{
    return chord_track(rhythm, chords, [](XmCell& cell, char step, const Chord& chord) {
        if (step == '=') cell.note = key_off_note;
        else if (step >= '0' && step <= '6') {
            int note = root_note(chord, note_number("G-3")) + chord_tone(chord, step - '0');
            cell = {static_cast<uint8_t>(note), pluck_instrument, 0, 0, 0};
        } else throw std::runtime_error(std::string("not an arpeggio step: ") + step);
    });
}

Track chip_chord_line(std::initializer_list<std::string_view> rhythm, const std::vector<ChordRow>& chords)
{
    return chord_track(rhythm, chords, [](XmCell& cell, char step, const Chord& chord) {
        cell.effect = arpeggio_effect;
        cell.param = arpeggio_param(chord);
        if (step == 'a') {
            cell.note = root_note(chord, note_number("G-3"));
            cell.instrument = pluck_instrument;
        } else if (step != '-') throw std::runtime_error(std::string("not a chip chord step: ") + step);
    });
}

Track pad_line(const std::vector<ChordRow>& chords)
{
    Track track(chords.size());
    for (size_t row = 0; row < chords.size(); ++row)
        if (chords[row].starts)
            track[row] = {root_note(chords[row].chord, note_number("D-3")), pad_instrument, 0, 0, 0};
    return track;
}

void ramp_volume(Track& track, int first_row, int last_row, int from, int to)
{
    for (int row = first_row; row <= last_row; ++row) {
        XmCell& cell = track.at(static_cast<size_t>(row));
        if (cell.note == 0 || cell.note == key_off_note) continue;
        int volume = from + (to - from) * (row - first_row) / std::max(1, last_row - first_row);
        cell.volume = static_cast<uint8_t>(0x10 + volume);
    }
}

Track echo_of(const Track& lead, const Track& lead_before, int delay, int volume, uint8_t panning)
{
    Track track(lead.size());
    for (size_t row = 0; row < lead.size(); ++row) {
        int source = static_cast<int>(row) - delay;
        const XmCell& heard = source >= 0 ? lead[static_cast<size_t>(source)]
                                          : lead_before.at(lead_before.size() - static_cast<size_t>(-source));
        track[row] = second_voice_cell(heard, heard.note, volume, panning);
    }
    return track;
}

Track third_above(const Track& lead, int volume, uint8_t panning)
{
    Track track(lead.size());
    for (size_t row = 0; row < lead.size(); ++row) {
        const XmCell& cell = lead[row];
        bool sounding = cell.note != 0 && cell.note != key_off_note;
        track[row] = second_voice_cell(cell, sounding ? third_above_note(cell.note) : 0, volume, panning);
    }
    return track;
}

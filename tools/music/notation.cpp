#include "tools/music/notation.h"

#include <stdexcept>
#include <string>

namespace {

constexpr int rows_per_bar = 16;

[[noreturn]] void bad(std::string_view what, std::string_view text)
{
    throw std::runtime_error(std::string(what) + ": \"" + std::string(text) + "\"");
}

int pitch_class(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

int hex_digit(char digit)
{
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

std::vector<std::string_view> split_words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

void read_volume(std::string_view text, XmCell& cell, std::string_view token)
{
    int volume = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') bad("volume is not a number", token);
        volume = volume * 10 + (digit - '0');
    }
    if (text.empty() || volume > 64) bad("volume outside 0-64", token);
    cell.volume = static_cast<uint8_t>(0x10 + volume);
}

void read_effect(std::string_view text, XmCell& cell, std::string_view token)
{
    if (text.size() != 3) bad("effect is not three hex digits", token);
    int type = hex_digit(text[0]), high = hex_digit(text[1]), low = hex_digit(text[2]);
    if (type < 0 || high < 0 || low < 0) bad("effect is not three hex digits", token);
    cell.effect = static_cast<uint8_t>(type);
    cell.param = static_cast<uint8_t>(high * 16 + low);
}

} // namespace

uint8_t note_number(std::string_view name)
{
    if (name.size() != 3) bad("note is not three characters", name);
    int semitone = pitch_class(name[0]);
    if (semitone < 0 || (name[1] != '-' && name[1] != '#') || name[2] < '0' || name[2] > '7')
        bad("not a note", name);
    if (name[1] == '#') ++semitone;
    return static_cast<uint8_t>(1 + 12 * (name[2] - '0') + semitone);
}

XmCell volume_cell(uint8_t note, uint8_t instrument, int volume)
{
    return {note, instrument, static_cast<uint8_t>(0x10 + volume), 0, 0};
}

XmCell parse_cell(std::string_view token, uint8_t instrument)
{
    size_t end = token.find_first_of("/~");
    std::string_view head = token.substr(0, end);
    XmCell cell;
    if (head == "===") cell.note = key_off_note;
    else if (head != "...") {
        cell.note = note_number(head);
        cell.instrument = instrument;
    }
    while (end != std::string_view::npos) {
        size_t next = token.find_first_of("/~", end + 1);
        std::string_view field = token.substr(end + 1, next == std::string_view::npos ? next : next - end - 1);
        if (token[end] == '/') read_volume(field, cell, token);
        else read_effect(field, cell, token);
        end = next;
    }
    return cell;
}

Track parse_rows(std::initializer_list<std::string_view> bars, uint8_t instrument)
{
    Track track;
    for (std::string_view bar : bars)
        for (std::string_view token : split_words(bar)) track.push_back(parse_cell(token, instrument));
    return track;
}

Chord parse_chord(std::string_view name)
{
    if (name.empty() || pitch_class(name[0]) < 0) bad("not a chord", name);
    Chord chord;
    chord.root = pitch_class(name[0]);
    std::string_view rest = name.substr(1);
    if (!rest.empty() && rest[0] == '#') {
        chord.root = (chord.root + 1) % 12;
        rest = rest.substr(1);
    }
    if (rest == "m") chord.tones = {0, 3, 7};
    else if (rest.empty()) chord.tones = {0, 4, 7};
    else bad("not a chord", name);
    return chord;
}

std::vector<ChordRow> chord_rows(std::initializer_list<std::string_view> bars, int rows)
{
    std::vector<ChordRow> out;
    for (std::string_view bar : bars) {
        std::vector<std::string_view> names = split_words(bar);
        if (names.size() != 1 && names.size() != 2 && names.size() != 4) bad("a bar holds 1, 2 or 4 chords", bar);
        int rows_each = rows_per_bar / static_cast<int>(names.size());
        for (int row = 0; row < rows_per_bar && static_cast<int>(out.size()) < rows; ++row)
            out.push_back({parse_chord(names[row / rows_each]), row % rows_each == 0});
    }
    if (static_cast<int>(out.size()) != rows) throw std::runtime_error("the chords do not cover the pattern");
    return out;
}

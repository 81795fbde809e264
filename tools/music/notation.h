// Reading the score's text: notes and cells in tracker notation, and chord names.
//
// A cell token is "C-4", "F#5", "..." (nothing) or "===" (key off), optionally
// followed by "/NN" (volume 0-64, decimal) and "~EPP" (effect E, parameter PP, hex):
// "D-5/40", "...~047", "G-4~308". Tokens stand for consecutive rows, left to right.
#pragma once
#include "tools/music/xm_module.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

using Track = std::vector<XmCell>;      // one channel, one cell per row

uint8_t note_number(std::string_view name);                 // "C-4" is 49
XmCell volume_cell(uint8_t note, uint8_t instrument, int volume);
XmCell parse_cell(std::string_view token, uint8_t instrument);
// Every token of every string, one row each; the strings are bars by convention.
Track parse_rows(std::initializer_list<std::string_view> bars, uint8_t instrument);

struct Chord {
    int root = 0;                       // pitch class, 0 is C
    std::array<int, 3> tones{};         // semitones above the root: 0, third, fifth
};

Chord parse_chord(std::string_view name);   // "G", "Em", "F#m"

struct ChordRow {
    Chord chord;
    bool starts = false;                // a chord is struck on this row
};

// One entry per row. Each bar string names one, two or four chords, which share
// the bar's 16 rows evenly; a shorter last bar keeps only its first rows.
std::vector<ChordRow> chord_rows(std::initializer_list<std::string_view> bars, int rows);

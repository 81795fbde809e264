// The records of an Extended Module as the writer lays them out: the song header,
// the patterns cell by cell, and the instruments with their one sample each.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t key_off_note = 97;

struct XmCell {
    uint8_t note = 0;           // 1 is C-0, 97 key off, 0 none
    uint8_t instrument = 0;     // 1-based, 0 none
    uint8_t volume = 0;         // volume column byte: 0x10 + volume, 0 none
    uint8_t effect = 0;
    uint8_t param = 0;

    bool operator==(const XmCell&) const = default;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // row by row, every channel of a row side by side
};

struct XmEnvelopePoint {
    uint16_t tick = 0;
    uint16_t value = 0;         // 0 to 64
};

// Switched on when it has points; -1 marks an unused sustain or loop.
struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;
    int sustain_point = -1;
    int loop_start = -1;
    int loop_end = -1;
};

struct XmVibrato {
    uint8_t type = 0;           // 0 sine, 1 square, 2 ramp down, 3 ramp up
    uint8_t sweep = 0;
    uint8_t depth = 0;
    uint8_t rate = 0;
};

// 8-bit, stored delta-encoded by the writer.
struct XmSample {
    std::string name;
    std::vector<int8_t> data;
    bool loops = false;         // forward loop
    uint32_t loop_start = 0;
    uint32_t loop_length = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;        // 1/128 semitone
    uint8_t panning = 128;
    int8_t relative_note = 0;
};

struct XmInstrument {
    std::string name;
    XmEnvelope volume_envelope;
    XmEnvelope panning_envelope;
    XmVibrato vibrato;
    uint16_t fadeout = 0;
    XmSample sample;
};

struct XmModule {
    std::string name;
    std::string tracker_name;
    int channels = 8;
    int restart_position = 0;
    bool linear_frequencies = false;
    int tempo = 6;              // ticks per row
    int bpm = 125;
    std::vector<uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

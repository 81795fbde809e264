// The composition: the order of play and every pattern's parts.
#pragma once
#include "tools/music/notation.h"

#include <vector>

// What the eighth channel plays: the lead delayed, or a third above it.
enum class SecondLead { echo, third_above };

struct PatternScore {
    int rows = 64;
    Track kick, snare, hat, bass, arp, pad, lead;
    SecondLead second = SecondLead::echo;
};

constexpr int echo_delay_rows = 3;

const std::vector<uint8_t>& song_orders();
constexpr int song_restart_position = 1;
// Indexed by pattern number.
std::vector<PatternScore> song_patterns();

// Twenty bubbles of four sizes rising one row per frame from below the screen to
// beyond its top edge, swaying along one of five sine tables.
#pragma once
#include <array>
#include <cstdint>

struct Bubble {
    int32_t x = 0;           // left edge before the sway, 100..538
    int32_t y = 0;           // top edge; 479 or more below the screen, negative while leaving at the top
    int32_t size_class = 0;  // 0..3: 8, 16, 32 or 64 pixels square
    int32_t top_count = 0;   // frames spent at the top edge
    int32_t sway_choice = 0; // 0..99, picks the sway table in bands of ten
    int32_t sway_index = 0;  // 0..127, phase in that table
};

constexpr int32_t bubble_count = 20;

// Zero until init_bubbles gives each its start values.
extern std::array<Bubble, bubble_count> bubbles;

// Start-up: five draws per bubble, in index order. Every bubble starts below the screen.
void init_bubbles();
// Draws and moves every bubble in index order; higher indices lie on top.
void draw_bubbles();
// A new life below the bottom edge: five draws.
void respawn_bubble(Bubble& bubble);

int32_t bubble_size(const Bubble& bubble);
const int32_t* sway_table(int32_t sway_choice);

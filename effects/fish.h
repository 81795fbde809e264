// Three fish, one per species, swimming across in front of everything, either way,
// at 1 to 3 pixels a frame, with a three-frame tail beat on a 100 ms clock.
#pragma once
#include "display/display.h"

#include <array>
#include <cstdint>

struct FishSpecies {
    FishImage right_image; // head at the right of every frame
    FishImage left_image;  // head at the left
    int32_t height;        // rows copied
};

struct Fish {
    int32_t x;           // where the visible part of the frame is drawn
    int32_t nose_x;      // the leading edge; keeps falling after x is held at 0 on a left exit
    int32_t y;
    int32_t speed;       // 1..3, fixed for a crossing
    int32_t direction;   // 1 swims right, 0 left
    int32_t exit_offset; // head-side columns already cut off on a left exit
    int32_t anim_frame;  // 0, 1 or 2
    bool anim_rising;
    uint32_t anim_tick;  // millisecond count of the last tail step
};

constexpr int32_t fish_species_count = 3;
constexpr int32_t fish_frame_width = 42;

// Indexed by species - 1.
extern const FishSpecies fish_species[fish_species_count];
// Two columns beyond the right edge until init_fish sends some of them in at the
// left, each on its first crossing's row.
constexpr std::array<Fish, fish_species_count> fish_at_start = {{
    {642, 642, 200, 0, 0, 0, 0, true, 0},
    {642, 642, 300, 0, 0, 0, 0, true, 0},
    {642, 642, 100, 0, 0, 0, 0, true, 0},
}};
extern std::array<Fish, fish_species_count> fish;

// Start-up, right after the bubbles: speeds (3 draws), then directions (3 draws).
void init_fish();
// One frame of species 1, 2 or 3: tail clock, swim, draw, respawn after leaving.
void draw_fish(int32_t species);
// A new crossing: row, speed and direction, three draws.
void respawn_fish(int32_t species);

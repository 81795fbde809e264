// The framed moire window: two windows cut from the same ring image drift on sine
// paths; the first is copied in, the second added on top, so crossing bands show 128.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

// Indices into wave512_110, each kept in 0..511; all four repeat every 512 frames.
struct MoireState {
    int32_t moire_phase_a = 13; // steps by 2
    int32_t moire_phase_b = 0;  // steps by 1
    int32_t moire_phase_c = 35; // steps by 3
    int32_t moire_phase_d = 128; // steps by 1
};

extern MoireState moire;

// The window's place on the back buffer; the outline lies one pixel outside it.
constexpr int32_t moire_left = 256;
constexpr int32_t moire_top = 251;
constexpr int32_t moire_width = 256;
constexpr int32_t moire_height = 180;

struct RingCorner {
    int32_t column, row;
};

// Turns the loaded ring image into indices 0 and 64 (one band). Run after every
// load of the image, because the add relies on those two values.
void prepare_rings();
// Draws both windows and advances the phases.
void draw_moire();
// The 876-pixel outline of index 255 around the window.
void draw_moire_frame();

// Where the two windows lie on the ring image for the current phases.
Rect moire_window_1();
RingCorner moire_window_2();

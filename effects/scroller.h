// The one-line scroller at the left edge, bobbing around row 300, and the glyph
// layout of the font image, which the text writer uses too.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

constexpr int32_t scroll_text_length = 367; // up to and including the '#'
constexpr int32_t scroll_cells = 18;
constexpr int32_t scroll_cell_width = 15;   // a 14-pixel glyph and a blank column
constexpr int32_t scroll_band_width = 255;
constexpr int32_t scroll_band_row = 300;

// 22 spaces, the message, 29 spaces and the end marker '#'; what follows is never read.
extern const char scroll_text[scroll_text_length + 5];
struct ScrollerState {
    int32_t scroll_index = 0;       // the character of cell 0 at the next rebuild
    int32_t scroll_pixel = 14;      // the window's left column on the strip, 0..14; 14 rebuilds at once
    int32_t scroll_wave_index = 43; // into wave128_16
};

extern ScrollerState scroller;

// Codes 32 to 61 on the font's top row, 62 to 91 on its second, 14 x 7 each.
Rect glyph_rect(int32_t code);
void clear_scroller();
// Rebuilds the strip every 15 frames and copies a 255-column window of it.
void draw_scroller();

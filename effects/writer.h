// The text writer: four pages of 16 x 16 characters typed one a frame in a spiral,
// held about five seconds, wiped from top and bottom, cycled; shown in a box that
// wobbles on two sine tables.
#pragma once
#include "display/display.h"
#include "display/palette_rule.h"
#include "platform/i_surface.h"

#include <cstdint>

constexpr int32_t page_columns = 16;
constexpr int32_t page_cells = 256;

struct SpiralCell {
    int16_t column, row, index; // index = 16 x row + column
};

// Clockwise inward from the top-left corner; the last cell is column 7, row 8.
extern SpiralCell spiral_order[page_cells];
// Four pages stored row by row: frame rows of '-' at the top and bottom, '.' at the sides.
extern const char writer_text[4 * page_cells + 1];

constexpr int32_t page_count = 4;
constexpr int32_t hold_limit = 5; // whole seconds of the wall clock a typed page stays
constexpr int32_t last_wipe_row = writer_page_height - 2; // the last step of two rows
// The part of writer_surface copied as the box.
constexpr Rect writer_rect{0, 0, writer_page_width, writer_page_height};

struct WriterState {
    int32_t typed_count = 0;      // characters of the current page typed, 0..256
    bool page_done = false;       // from the frame after the last character until the next page
    double page_done_time = 0.0;  // wall-clock seconds when the page was finished
    int32_t hold_seconds = 0;     // whole seconds since then, as last measured
    int32_t wipe_row = 0;         // 0, 2, ..., writer_page_height
    int32_t page_number = 1;      // 1..page_count
    int32_t page_offset = 0;      // first character of the current page in writer_text
    int32_t box_wave_x = 64;      // into wave256_90, steps by 1
    int32_t box_wave_y = 0;       // into wave256_50, steps by 2
};

extern WriterState writer;

void build_spiral();
void clear_writer();
// Fills one row from the top and one from the bottom; they meet and pass in the middle.
void wipe_step();
// The index-255 backdrop one pixel larger than the box on every side.
void draw_writer_frame();
// Types, holds, wipes or changes the page, then copies the box and moves the wobble.
void draw_writer();

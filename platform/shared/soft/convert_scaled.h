// The 8-bit frame converted straight into a screen's own pixels and scaled on the
// way: no intermediate texture, no second pass. Colours are packed the way the
// screen stores them (16 or 32 bits a pixel), and the scaling picks its source pixels
// by the same rule as SDL's nearest-neighbour blitter, so that the picture is the one
// SDL's own software renderer would draw.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

// Where each colour channel sits in a screen pixel: shifted up, after dropping its
// low bits (a 565 screen drops 3, 2 and 3) or, where the channel is wider than 8 bits
// (a 30-bit screen's 10), widened: a negative loss, as SDL's own byte holds it. Bits
// outside the three channels are given `fixed_bits` (an opaque alpha).
struct PixelLayout {
    int32_t bytes = 4; // 2 or 4
    uint8_t red_shift = 16, green_shift = 8, blue_shift = 0;
    int8_t red_loss = 0, green_loss = 0, blue_loss = 0;
    uint32_t fixed_bits = 0;
};

// The palette's colours as screen pixels, and each of them twice side by side for
// the doubled rows of a 2x picture. Rebuilt only when the palette changes.
struct ScreenColours {
    PixelLayout layout;
    uint32_t pixels[256] = {};
    uint64_t doubled[256] = {};
    bool recoloured[256] = {}; // the entries whose pixel the last update changed
    const Palette* palette = nullptr;
    uint32_t generation = 0;
};

// Brings `colours` up to date with `palette` in `layout`. True when any pixel value
// changed; `recoloured` then says which (all of them when the layout changed).
bool update_screen_colours(ScreenColours& colours, const Palette& palette, const PixelLayout& layout);

constexpr int32_t frame_columns = 640;
constexpr int32_t frame_rows = 480;

// Where each frame pixel lands: source column x covers screen columns
// first_column[x] to first_column[x + 1] - 1, rows likewise. `scale` is the
// whole-number factor, or 0 when the picture is stretched by a fraction.
struct ScaleMap {
    int32_t scale = 0;
    int32_t first_column[frame_columns + 1] = {};
    int32_t first_row[frame_rows + 1] = {};
};

// The frame shown in the screen rectangle at (`left`, `top`), `width` x `height`,
// which must be at least the frame's size. False when it is smaller.
bool build_scale_map(ScaleMap& map, int32_t left, int32_t top, int32_t width, int32_t height);

// Converts the frame rectangle `area` (frame coordinates) to screen pixels at their
// mapped place; `screen` is the pixel at (0, 0) of the screen.
void convert_scaled(const uint8_t* indices, int32_t index_pitch, const Rect& area, const ScreenColours& colours,
                    const ScaleMap& map, uint8_t* screen, int32_t screen_pitch);

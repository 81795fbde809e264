// The 8-bit frame shown through its palette: palette indices become 32-bit ARGB
// texels by lookup, two neighbouring pixels at a time.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

// The palette's 256 colours, and from them the colours of every pair of neighbouring
// indices (512 KB): one load gives two texels, which halves the lookups of a frame.
// Rebuilt only when the palette changes, at most once a frame during the fade.
struct ColourTable {
    uint32_t colours[256];
    uint32_t pairs[256 * 256 * 2]; // pair (left, right) at 2 * (left + 256 * right)
    const Palette* palette = nullptr; // what the entries were built from
    uint32_t generation = 0;
};

// Brings `table` up to date with `palette`; cheap when nothing changed.
void update_colour_table(ColourTable& table, const Palette& palette);

// `width` x `height` indices whose rows lie `index_pitch` bytes apart become texels
// whose rows lie `texel_pitch` bytes apart (a multiple of 4).
void convert_indices(const uint8_t* indices, int32_t index_pitch, int32_t width, int32_t height,
                     const ColourTable& table, uint8_t* texels, int32_t texel_pitch);

#include "platform/convert.h"

#include <cstring>

namespace {

uint32_t argb(const PaletteEntry& e)
{
    return 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
}

void convert_row(const uint8_t* from, uint32_t* to, int32_t width, const uint32_t* table)
{
    for (int32_t x = 0; x < width; ++x) to[x] = table[from[x]];
}

} // namespace

void update_colour_table(ColourTable& table, const Palette& palette)
{
    if (table.palette == &palette && table.generation == palette.generation) return;
    for (int i = 0; i < 256; ++i) table.argb[i] = argb(palette.entries[i]);
    table.palette = &palette;
    table.generation = palette.generation;
}

void convert_indices(const uint8_t* indices, int32_t index_pitch, int32_t width, int32_t height,
                     const ColourTable& table, uint8_t* texels, int32_t texel_pitch)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = indices + static_cast<size_t>(y) * index_pitch;
        auto* to = reinterpret_cast<uint32_t*>(texels + static_cast<size_t>(y) * texel_pitch);
        convert_row(from, to, width, table.argb);
    }
}

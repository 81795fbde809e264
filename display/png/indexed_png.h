// Pictures of palette indices as 8-bit indexed PNGs with their 256-entry palette,
// encoded in memory: the capture tool's frames and the intro's screenshots alike.
#pragma once
#include "platform/i_surface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct IndexedPicture {
    const uint8_t* pixels = nullptr; // palette indices, `pitch` bytes from one row to the next
    int32_t width = 0;
    int32_t height = 0;
    size_t pitch = 0;
    const PaletteEntry* colours = nullptr; // 256 entries
};

// Encodes `picture` with every pixel as a `scale` x `scale` block into `png` (replacing
// its contents), through libpng. False only when the encoder fails (it has then said
// why on stderr).
bool encode_indexed_png(const IndexedPicture& picture, int32_t scale, std::vector<uint8_t>& png);

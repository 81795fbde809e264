// One presented frame as the capture tool keeps it: a copy, so the intro can draw
// the next frame while this one is encoded on another thread.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>
#include <vector>

struct CapturedFrame {
    uint32_t index = 0; // 1-based, as presented
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels; // palette indices, rows packed (pitch == width)
    PaletteEntry colours[256] = {};
};

// Copies the visible pixels (dropping the pitch's padding) and the palette.
void copy_frame(uint32_t index, const Surface& shown, const Palette& palette, CapturedFrame& out);

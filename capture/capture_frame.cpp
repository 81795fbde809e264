#include "capture/capture_frame.h"

#include <cstring>

void copy_frame(uint32_t index, const Surface& shown, const Palette& palette, CapturedFrame& out)
{
    out.index = index;
    out.width = shown.width;
    out.height = shown.height;
    size_t row = static_cast<size_t>(shown.width);
    out.pixels.resize(row * static_cast<size_t>(shown.height));
    for (int32_t y = 0; y < shown.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * row], &shown.pixels[static_cast<size_t>(y) * shown.pitch], row);
    std::memcpy(out.colours, palette.entries, sizeof out.colours);
}

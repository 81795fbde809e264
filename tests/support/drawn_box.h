// What differs from the background in a picture: the bounding box and the count.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Scans a one-byte-per-pixel picture and widens a box around each pixel unlike the background; the
// box starts inside out, so a blank picture leaves right and bottom at -1 and count at 0.
struct Drawn {
    int32_t left = 640, top = 480, right = -1, bottom = -1;
    size_t count = 0;
};

// Rows start pitch bytes apart, and padding beyond width is skipped.
inline Drawn drawn_pixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch, uint8_t background)
{
    Drawn d;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)] != background) {
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
                d.top = std::min(d.top, y);
                d.bottom = std::max(d.bottom, y);
                ++d.count;
            }
    return d;
}

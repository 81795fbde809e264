// Captured frames as the video encoders' pictures, converted here from the indexed
// pixels and their palette: packed 0RGB words for FFV1, so that the file keeps every
// colour exactly, and BT.709 limited-range 4:2:0 planes for H.264 and VP9.
#pragma once
#include "capture/arguments/capture_size.h"
#include "capture/capture_frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class PictureLayout {
    rgb32,  // one native-endian 0x00RRGGBB word a pixel, rows packed
    yuv420, // the Y plane, then U and V at half the width and height (rounded up)
};

// Every pixel as a `scale` x `scale` block, replacing the contents of `bytes`.
void encode_picture(const CapturedFrame& frame, int32_t scale, PictureLayout layout, std::vector<uint8_t>& bytes);
// The same placed in a frame of its own size (--size), at its shown size (--fit sharp:
// mixed in the picture's own colours, RGB or Y, U and V): black around the picture,
// whose margins and size are even, so its colour pairs stay whole.
void encode_framed_picture(const CapturedFrame& frame, const FrameLayout& frame_layout, PictureLayout layout,
                           std::vector<uint8_t>& bytes);
// The bytes of one row of the plane (0: Y or the words, 1 and 2: U and V) and its rows.
size_t picture_row_bytes(PictureLayout layout, int32_t width, int plane);
int32_t picture_rows(PictureLayout layout, int32_t height, int plane);

// Captured frames as PNGs, encoded in memory so that several threads can share the
// work: indexed with their 256-entry palette (display/png/'s encoder), or sized RGB.
#pragma once
#include "capture/arguments/capture_size.h"
#include "capture/capture_frame.h"

#include <cstdint>
#include <vector>

// Encodes `frame` with every pixel as a `scale` x `scale` block into `png` (replacing
// its contents). False only when the encoder fails (it has then said why on stderr).
bool encode_indexed_png(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png);

// A frame of the layout's size as a 24-bit RGB PNG: the picture in blocks (or fitted
// sharp, its edges mixed), black
// around it (the frame's 256 colours may hold no black for an indexed one); false
// only when the encoder fails.
bool encode_sized_png(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png);
// The picture row that output row `y` shows (sharp: the shown picture's row), or -1
// in the margins (so equal numbers mean equal rows), and that row's RGB bytes.
int32_t sized_source_row(const FrameLayout& layout, int32_t picture_height, int32_t y);
void sized_rgb_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t source_row, uint8_t* rgb);

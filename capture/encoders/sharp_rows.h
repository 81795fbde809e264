// --fit sharp's rows: each pixel of the shown picture mixed from the two by two source
// pixels its area covers, by the layout's weights (SharpTable), in whichever colours
// the output keeps: three bytes packed per palette index, c0 | c1 << 8 | c2 << 16
// (RGB, or BT.709 Y, U and V). Each byte mixes alone, in integers:
//   (wy * (wx * a + (256 - wx) * b) + (256 - wy) * (wx * c + (256 - wx) * d) + 32768) >> 16
// with a, b the upper row's first and second pixel, c, d the lower row's.
#pragma once
#include "capture/arguments/capture_size.h"
#include "capture/capture_frame.h"

#include <cstdint>

// Row `y` of the shown picture (0 at its top), table.columns.first.size() pixels into `out`.
void sharp_row(const CapturedFrame& frame, const SharpTable& table, const uint32_t colours[256], int32_t y,
               uint32_t* out);

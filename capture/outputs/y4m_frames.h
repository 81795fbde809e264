// Captured frames as one YUV4MPEG2 stream: 4:4:4 (every pixel keeps its own colour,
// which chroma subsampling would smear across the sharp pixel edges), BT.709
// coefficients, limited range, progressive, square pixels.
#pragma once
#include "capture/arguments/capture_rate.h"
#include "capture/arguments/capture_size.h"
#include "capture/capture_frame.h"

#include <cstdint>
#include <string>
#include <vector>

// The stream header for frames of width x height (already scaled) at `fps`, which
// it states as the exact fraction ("F60000:1001").
std::string y4m_header(int32_t width, int32_t height, const FrameRate& fps);
// One FRAME record (its marker line, then the Y, U and V planes) of the layout's
// size: every pixel a `scale` x `scale` block (or fitted sharp, mixed in Y, U and V),
// black around the picture. Replaces the
// contents of `bytes`; once they have the size, nothing is allocated.
void encode_y4m_frame(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& bytes);

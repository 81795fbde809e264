// Captured frames as 8-bit indexed PNGs with their 256-entry palette, encoded in
// memory so that several threads can share the work.
#pragma once
#include "capture/capture_frame.h"

#include <cstdint>
#include <vector>

// Encodes `frame` with every pixel as a `scale` x `scale` block into `png` (replacing
// its contents). False only when libpng fails (it has then said why on stderr).
bool encode_indexed_png(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png);

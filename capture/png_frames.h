// Captured frames as 8-bit indexed PNGs with their 256-entry palette, encoded in
// memory so that several threads can share the work.
#pragma once
#include "capture/capture_frame.h"

#include <cstdint>
#include <vector>

// Encodes `frame` with every pixel as a `scale` x `scale` block into `png` (replacing
// its contents), through igzip where ISA-L was found at build time, else libpng.
// False only when the encoder fails (it has then said why on stderr).
bool encode_indexed_png(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png);
// The libpng encoder, always built: the fallback, and what the fast one must match.
bool encode_indexed_png_libpng(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png);
#if defined(MARIVANE_HAVE_ISAL)
bool encode_indexed_png_igzip(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png);
#endif

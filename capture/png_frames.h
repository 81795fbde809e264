// Captured frames as 8-bit indexed PNGs with their 256-entry palette, encoded in
// memory so that several threads can share the work.
#pragma once
#include "capture/capture_frame.h"
#include "capture/capture_size.h"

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

// A frame of the layout's size as a 24-bit RGB PNG: the picture in blocks, black
// around it (the frame's 256 colours may hold no black for an indexed one). Through
// igzip where ISA-L was found, else libpng; false only when the encoder fails.
bool encode_sized_png(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png);
bool encode_sized_png_libpng(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png);
#if defined(MARIVANE_HAVE_ISAL)
bool encode_sized_png_igzip(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png);
// The igzip compressor's working memory: the encoder keeps one per thread, but any
// place of this size (aligned as `new` aligns) serves, and gives the same bytes.
size_t igzip_state_size();
// `size` bytes of filtered rows as a zlib stream appended to `png`, with the
// compressor's working memory at `state`.
bool igzip_deflate(void* state, const uint8_t* rows, size_t size, std::vector<uint8_t>& png);
#endif
// For both encoders: the picture row that output row `y` shows, or -1 in the margins
// (so equal numbers mean equal rows), and that row's RGB bytes.
int32_t sized_source_row(const FrameLayout& layout, int32_t picture_height, int32_t y);
void sized_rgb_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t source_row, uint8_t* rgb);

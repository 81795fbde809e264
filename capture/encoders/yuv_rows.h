// The y4m writer's inner loop: a row of palette indices as the bytes of the Y, U and V
// planes, one pass through the frame's colour table. A portable form, and AVX2 and
// AVX-512 VBMI forms chosen at run time where the processor has them; all three give
// the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>

struct YuvColour {
    uint8_t y, u, v;
};

// One colour in BT.709 coefficients, limited range: the y4m stream's and the videos'.
YuvColour bt709_limited(uint8_t red, uint8_t green, uint8_t blue);

// The frame's 256 colours as BT.709 limited range: each packed (Y | U << 8 | V << 16),
// and the same bytes as three planes for the byte-permute form.
struct YuvTable {
    alignas(64) uint8_t plane[3][256];
    alignas(64) uint32_t packed[256];
};

using YuvRow = void (*)(const uint8_t* indices, size_t count, const YuvTable& table, uint8_t* y, uint8_t* u,
                        uint8_t* v);

enum class YuvPath { portable, avx2, avx512_vbmi };

// The form of `path`, or nullptr where this processor (or build) lacks it.
YuvRow yuv_row_for(YuvPath path);
// The fastest form this processor runs, chosen once.
YuvRow yuv_row_fastest();

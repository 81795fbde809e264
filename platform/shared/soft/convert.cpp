/*
 * Looks up palette indices in a prepared table and writes opaque 32-bit texels.
 * update_colour_table has to run before convert_indices, and again after a palette change, because
 * the conversion reads only the table and never the palette. Each row passes through a block loop
 * chosen for the processor, then a pair loop, then a single lookup; every stage starts at the
 * pixel count the one before it reached.
 */
#include "platform/shared/soft/convert.h"

#include <cstring>
#include "platform/shared/soft/simd.h"

namespace {

uint32_t argb(const PaletteEntry& e)
{
    return 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
}

// Needs `colours` filled first. Pair (left 3, right 1) lands at 2 * (3 + 256) = 518, with
// colours[3] there and colours[1] at 519, so memory order matches screen order.
void build_pairs(ColourTable& table)
{
    for (uint32_t right = 0; right < 256; ++right) {
        uint32_t* pair = &table.pairs[2 * 256 * right];
        for (uint32_t left = 0; left < 256; ++left) {
            pair[2 * left] = table.colours[left];
            pair[2 * left + 1] = table.colours[right];
        }
    }
}

const uint32_t* pair_of(const ColourTable& table, uint32_t left, uint32_t right)
{
    return &table.pairs[2 * (left + 256 * right)];
}

#if defined(__SSE2__)
// x86 is little-endian: in a 64-bit load the first pixel is the low byte, and each
// 16-bit part is already the key of a pair. Four texels from two pair loads.
__m128i two_pairs(const ColourTable& table, uint64_t keys)
{
    // Only the low 32 bits of `keys` are used, which is why callers shift by 32 to get the other
    // four pixels.
    const auto* first = reinterpret_cast<const __m128i*>(&table.pairs[2 * (keys & 0xFFFF)]);
    const auto* second = reinterpret_cast<const double*>(&table.pairs[2 * ((keys >> 16) & 0xFFFF)]);
    // The double types serve only to reach the load that fills the upper half; the casts convert
    // no bits.
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(first)), second));
}

void store_eight(uint32_t* to, const ColourTable& table, uint64_t eight)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), two_pairs(table, eight));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), two_pairs(table, eight >> 32));
}

// Sixteen pixels a step keep more lookups in flight than eight.
int32_t convert_sixteens(const uint8_t* from, uint32_t* to, int32_t width, const ColourTable& table)
{
    // Returns the pixels done, a multiple of 16: for a width of 40 it is 32, and the caller must
    // finish the other 8.
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        uint64_t eights[2];
        std::memcpy(eights, from + x, 16);
        store_eight(to + x, table, eights[0]);
        store_eight(to + x + 8, table, eights[1]);
    }
    return x;
}
#else
int32_t convert_sixteens(const uint8_t*, uint32_t*, int32_t, const ColourTable&)
{
    // No pixel done, so convert_row takes the whole row in pairs.
    return 0;
}
#endif

#if defined(MARIVANE_AVX2)
// The lookups, not the stores, bound a conversion: most of a frame is long runs of one
// index (the background, the bands), and a block of 32 such pixels is one colour
// broadcast to four stores with no lookup per pixel.
__attribute__((target("avx2"))) void store_mixed_32(const uint8_t* from, uint32_t* to, const ColourTable& table)
{
    for (int32_t k = 0; k < 32; k += 8) {
        uint64_t eight;
        std::memcpy(&eight, from + k, 8);
        const __m256i texels = _mm256_set_m128i(two_pairs(table, eight >> 32), two_pairs(table, eight));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k), texels);
    }
}

__attribute__((target("avx2"))) int32_t convert_thirty_twos(const uint8_t* from, uint32_t* to, int32_t width,
                                                            const ColourTable& table)
{
    int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i indices = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i first = _mm256_set1_epi8(static_cast<char>(from[x]));
        // The mask has one bit per pixel, so all 32 are set only when every index equals the
        // first.
        if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(indices, first))) != 0xFFFFFFFFu) {
            store_mixed_32(from + x, to + x, table);
            continue;
        }
        const __m256i colour = _mm256_set1_epi32(static_cast<int>(table.colours[from[x]]));
        for (int32_t k = 0; k < 32; k += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x + k), colour);
    }
    return x;
}
#endif

int32_t convert_blocks(const uint8_t* from, uint32_t* to, int32_t width, const ColourTable& table)
{
#if defined(MARIVANE_AVX2)
    // Up to 31 pixels stay over here, and they go to convert_row's pair loop, not to
    // convert_sixteens.
    if (has_avx2()) return convert_thirty_twos(from, to, width, table);
#endif
    return convert_sixteens(from, to, width, table);
}

void convert_row(const uint8_t* from, uint32_t* to, int32_t width, const ColourTable& table)
{
    int32_t x = convert_blocks(from, to, width, table);
    // A width of 37 gives 32 pixels in blocks, two pairs up to 36, and the last one alone.
    for (; x + 2 <= width; x += 2) std::memcpy(to + x, pair_of(table, from[x], from[x + 1]), 8);
    if (x < width) to[x] = table.colours[from[x]];
}

} // namespace

void update_colour_table(ColourTable& table, const Palette& palette)
{
    // Two palettes can have the same generation, so the pointer is compared as well. Entries
    // changed without raising the generation would leave the old colours in use.
    if (table.palette == &palette && table.generation == palette.generation) return;
    for (int i = 0; i < 256; ++i) table.colours[i] = argb(palette.entries[i]);
    build_pairs(table);
    table.palette = &palette;
    table.generation = palette.generation;
}

void convert_indices(const uint8_t* indices, int32_t index_pitch, int32_t width, int32_t height,
                     const ColourTable& table, uint8_t* texels, int32_t texel_pitch)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = indices + static_cast<size_t>(y) * index_pitch;
        auto* to = reinterpret_cast<uint32_t*>(texels + static_cast<size_t>(y) * texel_pitch);
        convert_row(from, to, width, table);
    }
}

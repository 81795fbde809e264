/*
 * Looks up a row of palette indices in a colour table and writes one Y, one U and one V byte a
 * pixel, with no chroma subsampling. Three row functions share that contract and differ in block
 * size: 16, 32 or 64 pixels. Each passes the pixels left after its last whole block to one scalar
 * loop, so no form reads or writes past the count. The choice of form rests on the processor and
 * is made once; the colour conversion at the end works out a single colour.
 */
#include "capture/encoders/yuv_rows.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// The vector forms need GCC or Clang's per-function targets; on Windows the compiler
// does not keep the stack aligned for 32-byte spills, so there only the portable form.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(_WIN32)
#define MARIVANE_YUV_X86 1
#include <immintrin.h>
#endif

namespace {

// The cast would wrap outside 0 to 255; the one caller's formulas stay within 16 to 240. Halves
// round away from zero.
uint8_t round_to_byte(double value)
{
    return static_cast<uint8_t>(std::lround(value));
}

// Serves mixed blocks and row ends alike; a count of 0 writes nothing.
void yuv_pixels(const uint8_t* indices, size_t count, const YuvTable& table, uint8_t* y, uint8_t* u, uint8_t* v)
{
    for (size_t x = 0; x < count; ++x) {
        const uint32_t colour = table.packed[indices[x]];
        y[x] = static_cast<uint8_t>(colour);
        u[x] = static_cast<uint8_t>(colour >> 8);
        v[x] = static_cast<uint8_t>(colour >> 16);
    }
}

// Most of a frame is runs of one index: 16 alike are three 16-byte fills.
void yuv_row_portable(const uint8_t* indices, size_t count, const YuvTable& table, uint8_t* y, uint8_t* u,
                      uint8_t* v)
{
    constexpr size_t run = 16;
    size_t x = 0;
    for (; x + run <= count; x += run) {
        uint64_t first = 0, second = 0;
        std::memcpy(&first, indices + x, 8), std::memcpy(&second, indices + x + 8, 8);
        // The multiplication repeats the first index in all eight bytes: 0x2A gives
        // 0x2A2A2A2A2A2A2A2A. Both words equal to it means 16 equal indices.
        if (first != second || first != indices[x] * uint64_t{0x0101010101010101}) {
            yuv_pixels(indices + x, run, table, y + x, u + x, v + x);
            continue;
        }
        const uint32_t colour = table.packed[indices[x]];
        std::memset(y + x, static_cast<uint8_t>(colour), run);
        std::memset(u + x, static_cast<uint8_t>(colour >> 8), run);
        std::memset(v + x, static_cast<uint8_t>(colour >> 16), run);
    }
    yuv_pixels(indices + x, count - x, table, y + x, u + x, v + x);
}

#if defined(MARIVANE_YUV_X86)

// Eight packed colours as 64-bit rows: Y of the eight, U, V, and a spare.
__attribute__((target("avx2"))) __m256i gather_eight(const YuvTable& table, __m128i indices)
{
    // The byte shuffle cannot cross 128-bit halves, so each half first becomes four Y, four U,
    // four V and four spare bytes. The permute of 32-bit groups then joins the halves, keeping
    // pixel order within each plane.
    const __m256i by_plane = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1,
                                              5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i lanes_together = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // Only the low eight indices are used, widened without sign, so 200 stays 200 and the gather
    // stays inside the table.
    __m256i colours =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(table.packed), _mm256_cvtepu8_epi32(indices), 4);
    return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(colours, by_plane), lanes_together);
}

__attribute__((target("avx2"))) void yuv_row_avx2(const uint8_t* indices, size_t count, const YuvTable& table,
                                                  uint8_t* y, uint8_t* u, uint8_t* v)
{
    size_t x = 0;
    for (; x + 32 <= count; x += 32) {
        // Most of a frame is runs of one index: 32 alike need no gather.
        __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + x));
        __m256i alike = _mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(static_cast<char>(indices[x])));
        // One mask bit a byte: all 32 set reads as -1.
        if (_mm256_movemask_epi8(alike) == -1) {
            const uint32_t colour = table.packed[indices[x]];
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + x), _mm256_set1_epi8(static_cast<char>(colour)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + x), _mm256_set1_epi8(static_cast<char>(colour >> 8)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + x), _mm256_set1_epi8(static_cast<char>(colour >> 16)));
            continue;
        }
        __m128i first = _mm256_castsi256_si128(chunk), second = _mm256_extracti128_si256(chunk, 1);
        // The gather takes the low eight bytes, so the shift brings indices 8 to 15 down for the
        // second call.
        __m256i a = gather_eight(table, first), b = gather_eight(table, _mm_srli_si128(first, 8));
        __m256i c = gather_eight(table, second), d = gather_eight(table, _mm_srli_si128(second, 8));
        // Per 128-bit half: the low half holds Y and U, the high half V and the spare.
        __m256i ab_yv = _mm256_unpacklo_epi64(a, b), ab_u = _mm256_unpackhi_epi64(a, b);
        __m256i cd_yv = _mm256_unpacklo_epi64(c, d), cd_u = _mm256_unpackhi_epi64(c, d);
        // 0x20 joins the low halves of its two operands and 0x31 the high halves, which leaves a,
        // b, c and d in pixel order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + x), _mm256_permute2x128_si256(ab_yv, cd_yv, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + x), _mm256_permute2x128_si256(ab_u, cd_u, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + x), _mm256_permute2x128_si256(ab_yv, cd_yv, 0x31));
    }
    yuv_pixels(indices + x, count - x, table, y + x, u + x, v + x);
}

#define MARIVANE_VBMI_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// One plane's 256 bytes looked up for 64 indices: the low and high halves of the
// table by two 128-byte permutes, the index's top bit choosing between them.
MARIVANE_VBMI_TARGET inline __m512i look_up(const __m512i quarter[4], __m512i indices, __mmask64 high)
{
    // The permute reads only the low seven bits of an index. Index 200 gives 72, byte 8 of the
    // second quarter in each pair; its top bit is set, so the blend takes entry 192 + 8 = 200.
    __m512i low = _mm512_permutex2var_epi8(quarter[0], indices, quarter[1]);
    __m512i upper = _mm512_permutex2var_epi8(quarter[2], indices, quarter[3]);
    return _mm512_mask_blend_epi8(high, low, upper);
}

// Whole blocks read the table's planes but the row's end reads its packed colours, so both must
// hold the same bytes. Runs get no shortcut here.
MARIVANE_VBMI_TARGET void yuv_row_vbmi(const uint8_t* indices, size_t count, const YuvTable& table, uint8_t* y,
                                       uint8_t* u, uint8_t* v)
{
    __m512i quarters[3][4];
    // These loads need 64-byte alignment, which the table's alignas gives and the 256-byte planes
    // keep. They are done once a row.
    for (int plane = 0; plane < 3; ++plane)
        for (int q = 0; q < 4; ++q) quarters[plane][q] = _mm512_load_si512(table.plane[plane] + 64 * q);
    uint8_t* out[3] = {y, u, v};
    size_t x = 0;
    for (; x + 64 <= count; x += 64) {
        __m512i chunk = _mm512_loadu_si512(indices + x);
        __mmask64 high = _mm512_movepi8_mask(chunk);
        for (int plane = 0; plane < 3; ++plane)
            _mm512_storeu_si512(out[plane] + x, look_up(quarters[plane], chunk, high));
    }
    yuv_pixels(indices + x, count - x, table, y + x, u + x, v + x);
}

#endif

} // namespace

// A null result means the form cannot run here, so callers must test it before use, except for the
// portable one.
YuvRow yuv_row_for(YuvPath path)
{
    switch (path) {
    case YuvPath::portable:
        return yuv_row_portable;
#if defined(MARIVANE_YUV_X86)
    case YuvPath::avx2:
        return __builtin_cpu_supports("avx2") ? yuv_row_avx2 : nullptr;
    case YuvPath::avx512_vbmi:
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") ? yuv_row_vbmi : nullptr;
#else
    default:
        return nullptr;
#endif
    }
    return nullptr;
}

YuvRow yuv_row_fastest()
{
    static const YuvRow fastest = [] {
        // Tried in order of preference, the widest first; the portable fallback means the result
        // is never null.
        for (YuvPath path : {YuvPath::avx512_vbmi, YuvPath::avx2})
            if (YuvRow row = yuv_row_for(path)) return row;
        return yuv_row_for(YuvPath::portable);
    }();
    return fastest;
}

YuvColour bt709_limited(uint8_t red, uint8_t green, uint8_t blue)
{
    // Green's weight is the remainder, so the three sum to 1 and a grey gets U and V of 128.
    constexpr double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
    double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    double luma = kr * r + kg * g + kb * b;
    // Dividing by twice (1 - weight) scales each difference to -0.5 to 0.5, hence chroma from 16
    // to 240. Pure red has luma 0.2126 and gives Y 63, U 102, V 240.
    return {round_to_byte(16 + 219 * luma), round_to_byte(128 + 224 * (b - luma) / (2 * (1 - kb))),
            round_to_byte(128 + 224 * (r - luma) / (2 * (1 - kr)))};
}

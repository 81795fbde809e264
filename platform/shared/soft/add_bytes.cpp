#include "platform/shared/soft/add_bytes.h"
#include "platform/shared/soft/simd.h"

#include <cstddef>
#include <cstring>

namespace {

// What the vector steps leave over, byte by byte.
void add_tail(uint8_t* target, const uint8_t* source, int32_t from, int32_t count)
{
    for (int32_t k = from; k < count; ++k) target[k] = static_cast<uint8_t>(target[k] + source[k]);
}

#if defined(__SSE2__)
#if defined(MARIVANE_AVX2)
// Thirty-two bytes a step where the processor has AVX2.
__attribute__((target("avx2"))) void add_row_32(uint8_t* target, const uint8_t* source, int32_t count)
{
    const int32_t whole = count & ~31;
    auto* to = reinterpret_cast<__m256i*>(target);
    const auto* from = reinterpret_cast<const __m256i*>(source);
    for (int32_t k = 0; k < whole / 32; ++k)
        _mm256_storeu_si256(to + k, _mm256_add_epi8(_mm256_loadu_si256(to + k), _mm256_loadu_si256(from + k)));
    add_tail(target, source, whole, count);
}
#endif

// Sixteen bytes a step, SSE2's bytewise add. Adding a zero changes nothing, so runs
// without a value need no test.
void add_row_16(uint8_t* target, const uint8_t* source, int32_t count)
{
    const int32_t whole = count & ~15;
    for (int32_t k = 0; k < whole; k += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(target + k)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + k)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + k), sum);
    }
    add_tail(target, source, whole, count);
}
#elif defined(MARIVANE_NEON)
// Sixteen bytes a step, NEON's bytewise add.
void add_row_16(uint8_t* target, const uint8_t* source, int32_t count)
{
    const int32_t whole = count & ~15;
    for (int32_t k = 0; k < whole; k += 16) vst1q_u8(target + k, vaddq_u8(vld1q_u8(target + k), vld1q_u8(source + k)));
    add_tail(target, source, whole, count);
}
#else
constexpr int32_t word_bytes = 8;
constexpr uint64_t low_seven_bits = 0x7f7f7f7f7f7f7f7full;
constexpr uint64_t high_bits = 0x8080808080808080ull;

// Eight pixels in a 64-bit word: the low seven bits add without reaching the next
// byte, and the top bit of each byte is put back as their sum's.
uint64_t add_word(uint64_t pixels, uint64_t added)
{
    return ((pixels & low_seven_bits) + (added & low_seven_bits)) ^ ((pixels ^ added) & high_bits);
}

void add_row_words(uint8_t* target, const uint8_t* source, int32_t count)
{
    const int32_t whole = count & ~(word_bytes - 1);
    for (int32_t k = 0; k < whole; k += word_bytes) {
        uint64_t added;
        std::memcpy(&added, source + k, word_bytes);
        if (added == 0) continue; // runs of background are common
        uint64_t pixels;
        std::memcpy(&pixels, target + k, word_bytes);
        pixels = add_word(pixels, added);
        std::memcpy(target + k, &pixels, word_bytes);
    }
    add_tail(target, source, whole, count);
}
#endif

// The rows of a block, the processor asked once for the whole of it.
template <void (*add_row)(uint8_t*, const uint8_t*, int32_t)>
void add_rows(const BytesBlock& block)
{
    for (int32_t r = 0; r < block.height; ++r)
        add_row(block.target + static_cast<size_t>(r) * block.target_pitch,
                block.source + static_cast<size_t>(r) * block.source_pitch, block.width);
}

} // namespace

void add_bytes(const BytesBlock& block)
{
#if defined(MARIVANE_AVX2)
    if (has_avx2()) return add_rows<add_row_32>(block);
#endif
#if defined(__SSE2__) || defined(MARIVANE_NEON)
    add_rows<add_row_16>(block);
#else
    add_rows<add_row_words>(block);
#endif
}

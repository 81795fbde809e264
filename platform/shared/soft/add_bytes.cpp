#include "platform/shared/soft/add_bytes.h"
#include "platform/shared/soft/simd.h"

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
__attribute__((target("avx2"))) void add_bytes_32(uint8_t* target, const uint8_t* source, int32_t count)
{
    int32_t k = 0;
    for (; k + 32 <= count; k += 32) {
        const __m256i added = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + k));
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + k), _mm256_add_epi8(pixels, added));
    }
    add_tail(target, source, k, count);
}
#endif

// Sixteen bytes a step, SSE2's bytewise add. Adding a zero changes nothing, so runs
// without a value need no test.
void add_bytes_16(uint8_t* target, const uint8_t* source, int32_t count)
{
    int32_t k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m128i added = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + k));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + k), _mm_add_epi8(pixels, added));
    }
    add_tail(target, source, k, count);
}
#elif defined(MARIVANE_NEON)
// Sixteen bytes a step, NEON's bytewise add.
void add_bytes_16(uint8_t* target, const uint8_t* source, int32_t count)
{
    int32_t k = 0;
    for (; k + 16 <= count; k += 16) vst1q_u8(target + k, vaddq_u8(vld1q_u8(target + k), vld1q_u8(source + k)));
    add_tail(target, source, k, count);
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

void add_bytes_words(uint8_t* target, const uint8_t* source, int32_t count)
{
    int32_t k = 0;
    for (; k + word_bytes <= count; k += word_bytes) {
        uint64_t added;
        std::memcpy(&added, source + k, word_bytes);
        if (added == 0) continue; // runs of background are common
        uint64_t pixels;
        std::memcpy(&pixels, target + k, word_bytes);
        pixels = add_word(pixels, added);
        std::memcpy(target + k, &pixels, word_bytes);
    }
    add_tail(target, source, k, count);
}
#endif

} // namespace

void add_bytes(uint8_t* target, const uint8_t* source, int32_t count)
{
#if defined(MARIVANE_AVX2)
    if (has_avx2()) return add_bytes_32(target, source, count);
#endif
#if defined(__SSE2__) || defined(MARIVANE_NEON)
    add_bytes_16(target, source, count);
#else
    add_bytes_words(target, source, count);
#endif
}

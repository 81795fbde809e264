#include "effects/moire.h"
#include "display/display.h"
#include "effects/waves.h"

#include "platform/shared/soft/simd.h"

#include <cstring>

MoireState moire;

namespace {

constexpr uint8_t band_index = 64;
constexpr uint8_t outline_index = 255;

// Pixels are added byte by byte, each wrapping on its own. With the usual 0 and 64 no
// carry would cross anyway, but after a lost surface the window may still hold other
// values, and they must not bleed into their neighbours.
#if defined(__SSE2__)
// Sixteen pixels a step, SSE2's bytewise add. Adding a zero changes nothing, so
// stretches of window 2 without a band need no test.
static_assert(moire_width % 32 == 0);

#if defined(MARIVANE_AVX2)
// Thirty-two a step where the processor has AVX2.
__attribute__((target("avx2"))) void add_row_32(uint8_t* target, const uint8_t* ring)
{
    for (int32_t k = 0; k < moire_width; k += 32) {
        const __m256i bands = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ring + k));
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + k), _mm256_add_epi8(pixels, bands));
    }
}
#endif

void add_row(uint8_t* target, const uint8_t* ring)
{
#if defined(MARIVANE_AVX2)
    if (has_avx2()) return add_row_32(target, ring);
#endif
    for (int32_t k = 0; k < moire_width; k += 16) {
        const __m128i bands = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ring + k));
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + k), _mm_add_epi8(pixels, bands));
    }
}
#elif defined(MARIVANE_NEON)
// Sixteen pixels a step, NEON's bytewise add.
static_assert(moire_width % 16 == 0);

void add_row(uint8_t* target, const uint8_t* ring)
{
    for (int32_t k = 0; k < moire_width; k += 16)
        vst1q_u8(target + k, vaddq_u8(vld1q_u8(target + k), vld1q_u8(ring + k)));
}
#else
constexpr int32_t word_bytes = 8;
constexpr uint64_t low_seven_bits = 0x7f7f7f7f7f7f7f7full;
constexpr uint64_t high_bits = 0x8080808080808080ull;

// Eight pixels in a 64-bit word: the low seven bits add without reaching the next
// byte, and the top bit of each byte is put back as their sum's.
uint64_t add_pixels(uint64_t pixels, uint64_t bands)
{
    return ((pixels & low_seven_bits) + (bands & low_seven_bits)) ^ ((pixels ^ bands) & high_bits);
}

void add_row(uint8_t* target, const uint8_t* ring)
{
    for (int32_t k = 0; k < moire_width; k += word_bytes) {
        uint64_t bands;
        std::memcpy(&bands, ring + k, word_bytes);
        if (bands == 0) continue; // most of window 2 is background
        uint64_t pixels;
        std::memcpy(&pixels, target + k, word_bytes);
        pixels = add_pixels(pixels, bands);
        std::memcpy(target + k, &pixels, word_bytes);
    }
}
#endif

// No clipping here either: a window that does not lie wholly inside both surfaces
// (only possible with a wrongly sized image) is left out.
bool window_fits(const RingCorner& corner)
{
    const Surface* ring = display.ring_surface;
    const Surface* back = display.back_buffer;
    return corner.column >= 0 && corner.row >= 0 && corner.column + moire_width <= ring->width &&
           corner.row + moire_height <= ring->height && moire_left + moire_width <= back->width &&
           moire_top + moire_height <= back->height;
}

void add_window_2(const RingCorner& corner)
{
    uint8_t* back;
    int32_t back_pitch;
    if (!lock_surface(display.back_buffer, &back, &back_pitch)) return;
    uint8_t* ring;
    int32_t ring_pitch;
    if (!lock_surface(display.ring_surface, &ring, &ring_pitch)) {
        unlock_surface(display.back_buffer);
        return;
    }
    if (window_fits(corner)) {
        for (int32_t r = 0; r < moire_height; ++r) {
            uint8_t* target = back + static_cast<size_t>(moire_top + r) * back_pitch + moire_left;
            const uint8_t* source = ring + static_cast<size_t>(corner.row + r) * ring_pitch + corner.column;
            add_row(target, source);
        }
    }
    unlock_surface(display.ring_surface);
    unlock_surface(display.back_buffer);
}

void advance_phases()
{
    moire.moire_phase_a = (moire.moire_phase_a + 2) & 511;
    moire.moire_phase_b = (moire.moire_phase_b + 1) & 511;
    moire.moire_phase_c = (moire.moire_phase_c + 3) & 511;
    moire.moire_phase_d = (moire.moire_phase_d + 1) & 511;
}

} // namespace

Rect moire_window_1()
{
    const int32_t a = wave512_110[moire.moire_phase_a];
    const int32_t b = wave512_110[moire.moire_phase_b];
    const int32_t c = wave512_110[moire.moire_phase_c];
    const int32_t d = wave512_110[moire.moire_phase_d];
    // Truncates toward zero: a numerator of -5 gives -1.
    const int32_t m = (a + b + c + 200) / 3;
    return Rect{m + 100, d + 140, m + 356, d + 320};
}

RingCorner moire_window_2()
{
    const int32_t a = wave512_110[moire.moire_phase_a];
    const int32_t b = wave512_110[moire.moire_phase_b];
    const int32_t d = wave512_110[moire.moire_phase_d];
    // The floor, unlike window 1: -19 halves to -10.
    return RingCorner{150 + ((a + d) >> 1), 160 + b};
}

void prepare_rings()
{
    uint8_t* pixels;
    int32_t pitch;
    Surface* ring = display.ring_surface;
    if (!lock_surface(ring, &pixels, &pitch)) return;
    for (int32_t y = 0; y < ring->height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int32_t x = 0; x < ring->width; ++x)
            if (row[x] != 0) row[x] = band_index;
    }
    unlock_surface(ring);
}

void draw_moire()
{
    blit_to_back(moire_left, moire_top, display.ring_surface, moire_window_1(), false);
    add_window_2(moire_window_2());
    advance_phases();
}

void draw_moire_frame()
{
    static constexpr Rect sides[4] = {
        {255, 250, 512, 251}, // top, with the top-left corner
        {255, 251, 256, 432}, // left, with the bottom-left corner
        {512, 250, 513, 431}, // right, with the top-right corner
        {256, 431, 513, 432}, // bottom, with the bottom-right corner
    };
    fill_rect_group(display.back_buffer, sides, 4, outline_index);
}

#include "effects/moire.h"
#include "display/display.h"
#include "effects/waves.h"

#include "platform/shared/soft/add_bytes.h"

#include <cstddef>

MoireState moire;

namespace {

constexpr uint8_t band_index = 64;
constexpr uint8_t outline_index = 255;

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
        // Each pixel wraps on its own: with the usual 0 and 64 no carry would cross
        // anyway, but after a lost surface the window may still hold other values.
        add_bytes({back + static_cast<size_t>(moire_top) * back_pitch + moire_left, back_pitch,
                   ring + static_cast<size_t>(corner.row) * ring_pitch + corner.column, ring_pitch, moire_width,
                   moire_height});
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

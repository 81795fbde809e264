// The moire window: where the two windows are cut from the ring image, that the add
// yields only 0, 64 and 128 inside the window, and the outline.
#include "effects_fixture.h"
#include "seam/headless_faults.h"

namespace {

struct MoireTest : SceneTest {};

// Brings the phases to those of the given frame of the show (frame 1 is the first).
void go_to_frame(int32_t frame)
{
    for (int32_t f = 1; f < frame; ++f) draw_moire();
}

bool inside_window(int32_t x, int32_t y)
{
    return x >= 256 && x < 512 && y >= 251 && y < 431;
}

bool on_outline(int32_t x, int32_t y)
{
    bool in_box = x >= 255 && x <= 512 && y >= 250 && y <= 431;
    return in_box && !inside_window(x, y);
}

} // namespace

TEST_F(MoireTest, WindowsOfTheFirstFramesAndTheRepeat)
{
    struct Case {
        int32_t frame;
        Rect window_1;
        RingCorner window_2;
    };
    const Case cases[] = {
        {1, {188, 249, 444, 429}, {213, 161}},
        {2, {191, 249, 447, 429}, {215, 162}},
        {513, {188, 249, 444, 429}, {213, 161}},
    };
    for (const Case& c : cases) {
        reset_effects_state();
        go_to_frame(c.frame);
        Rect w1 = moire_window_1();
        RingCorner w2 = moire_window_2();
        EXPECT_EQ(w1.left, c.window_1.left) << "frame " << c.frame;
        EXPECT_EQ(w1.top, c.window_1.top) << "frame " << c.frame;
        EXPECT_EQ(w1.right, c.window_1.right) << "frame " << c.frame;
        EXPECT_EQ(w1.bottom, c.window_1.bottom) << "frame " << c.frame;
        EXPECT_EQ(w2.column, c.window_2.column) << "frame " << c.frame;
        EXPECT_EQ(w2.row, c.window_2.row) << "frame " << c.frame;
    }
}

TEST_F(MoireTest, NegativeHalvesRoundTheirOwnWay)
{
    // Frame 419: a + b + c + 200 = -5, which truncates to -1.
    go_to_frame(419);
    EXPECT_EQ(moire_window_1().left, 99);
    // Frame 129: a + d = -19, whose floor half is -10.
    reset_effects_state();
    go_to_frame(129);
    EXPECT_EQ(moire_window_2().column, 140);
}

TEST_F(MoireTest, PhasesAdvanceEvenWithoutARingImage)
{
    i_release_surface(display.ring_surface);
    display.ring_surface = nullptr;
    draw_moire();
    EXPECT_EQ(moire.moire_phase_a, 15);
    EXPECT_EQ(moire.moire_phase_b, 1);
    EXPECT_EQ(moire.moire_phase_c, 38);
    EXPECT_EQ(moire.moire_phase_d, 129);
    EXPECT_EQ(drawn_on_back().count, 0u);
}

TEST_F(MoireTest, RingPixelsLandThroughBothWindows)
{
    // In frame 1 window 1 starts at (188, 249) and window 2 at (213, 161) on the ring:
    // P shows through window 1 at (112, 51) and Q, 25 right and 88 up of P, through
    // window 2 at the same place; P also shows through window 2 at (87, 139).
    pixel(display.ring_surface, 300, 300) = 64;
    pixel(display.ring_surface, 325, 212) = 64;
    draw_moire();
    Surface* back = display.back_buffer;
    EXPECT_EQ(pixel(back, 256 + 112, 251 + 51), 128);
    EXPECT_EQ(pixel(back, 256 + 87, 251 + 139), 64);
    size_t zeros = 0;
    for (int32_t y = 251; y < 431; ++y)
        for (int32_t x = 256; x < 512; ++x) zeros += pixel(back, x, y) == 0;
    EXPECT_EQ(zeros, 256u * 180u - 2u);
}

TEST_F(MoireTest, WindowHoldsOnlyBandValuesAndNothingOutsideChanges)
{
    // Random bands in every other byte value, so words of all kinds and both
    // alignments of window 2 meet the add; the bubbles' pixels must not show through.
    i_srand(7);
    for (uint8_t& p : display.ring_surface->pixels) p = (i_rand() % 3 == 0) ? static_cast<uint8_t>(1 + i_rand() % 255) : 0;
    prepare_rings();
    Surface* back = display.back_buffer;
    Surface* ring = display.ring_surface;
    for (int32_t frame = 1; frame <= 40; ++frame) {
        clear_back_buffer_to_sentinel();
        Rect w1 = moire_window_1();
        RingCorner w2 = moire_window_2();
        draw_moire();
        size_t wrong = 0;
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                uint8_t got = pixel(back, x, y);
                if (!inside_window(x, y)) {
                    wrong += got != sentinel;
                    continue;
                }
                int32_t k = x - 256;
                int32_t r = y - 251;
                int32_t expected = pixel(ring, w1.left + k, w1.top + r) + pixel(ring, w2.column + k, w2.row + r);
                wrong += got != expected;
            }
        }
        ASSERT_EQ(wrong, 0u) << "frame " << frame << ", window 2 at column " << w2.column;
    }
}

TEST_F(MoireTest, AddKeepsEachPixelToItselfAfterALoss)
{
    // The window copy meets a lost back buffer: everything is restored, the copy is
    // left out, and the add runs on whatever the restored buffer holds. Each pixel
    // must wrap on its own, with no carry into its neighbour.
    std::fill(display.ring_surface->pixels.begin(), display.ring_surface->pixels.end(), 64);
    display.back_buffer->lost = true;
    RingCorner w2 = moire_window_2();
    draw_moire();
    Surface* back = display.back_buffer;
    const uint8_t restored = pixel(back, 0, 0); // the restored buffer's undefined content
    ASSERT_GE(restored, 0xC0) << "the check needs a value that overflows when 64 is added";
    // The restore may have reloaded the ring image; the add uses what it holds now.
    Surface* ring = display.ring_surface;
    size_t wrong = 0;
    size_t bands = 0;
    for (int32_t r = 0; r < 180; ++r) {
        for (int32_t k = 0; k < 256; ++k) {
            uint8_t band = pixel(ring, w2.column + k, w2.row + r);
            bands += band != 0;
            wrong += pixel(back, 256 + k, 251 + r) != static_cast<uint8_t>(restored + band);
        }
    }
    EXPECT_GT(bands, 0u);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(MoireTest, WrongSizedRingImageDrawsNothing)
{
    // Neither window fits into a smaller picture: both are left out, nothing is read
    // past its end, and the phases go on.
    i_release_surface(display.ring_surface);
    display.ring_surface = make_surface(320, 240);
    std::fill(display.ring_surface->pixels.begin(), display.ring_surface->pixels.end(), 64);
    draw_moire();
    EXPECT_EQ(drawn_on_back().count, 0u);
    EXPECT_EQ(moire.moire_phase_b, 1);
}

TEST_F(MoireTest, PrepareRingsLeavesTwoValues)
{
    Surface* ring = display.ring_surface;
    const uint8_t loaded[] = {0, 1, 7, 64, 128, 255};
    const uint8_t prepared[] = {0, 64, 64, 64, 64, 64};
    for (int32_t i = 0; i < 6; ++i) pixel(ring, 100 * i, 479) = loaded[i];
    pixel(ring, 639, 0) = 200;
    prepare_rings();
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(pixel(ring, 100 * i, 479), prepared[i]) << "value " << int(loaded[i]);
    EXPECT_EQ(pixel(ring, 639, 0), 64);
    EXPECT_FALSE(ring->locked);
}

TEST_F(MoireTest, OutlineIsTheClosedBorder)
{
    draw_moire_frame();
    Surface* back = display.back_buffer;
    size_t wrong = 0;
    size_t outline = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            bool white = pixel(back, x, y) == 255;
            outline += white;
            wrong += white != on_outline(x, y);
        }
    }
    EXPECT_EQ(outline, 876u);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(MoireTest, OnlyTheBottomFillDecidesARetry)
{
    // A busy device answers the first fills of the group; only the bottom one's
    // answer is looked at. The missing top side shows that the top-right corner
    // belongs to the right side.
    struct Case {
        int32_t busy_answers;
        size_t outline;
        bool top_left_corner, top_right_corner;
    };
    const Case cases[] = {
        {0, 876, true, true},
        {1, 876 - 257, false, true}, // the top fill was busy and is not repeated
        {4, 876, true, true},        // the bottom fill was busy too: the group goes again
    };
    for (const Case& c : cases) {
        clear_back_buffer_to_sentinel();
        headless_make_busy(display.back_buffer, c.busy_answers);
        draw_moire_frame();
        Surface* back = display.back_buffer;
        EXPECT_EQ(static_cast<size_t>(std::count(back->pixels.begin(), back->pixels.end(), 255)), c.outline)
            << c.busy_answers << " busy answers";
        EXPECT_EQ(pixel(back, 255, 250) == 255, c.top_left_corner) << c.busy_answers << " busy answers";
        EXPECT_EQ(pixel(back, 512, 250) == 255, c.top_right_corner) << c.busy_answers << " busy answers";
    }
}

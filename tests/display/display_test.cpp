// The drawing rules (no clipping, exact keys), the busy retry, the recovery of lost
// surfaces, the set-up failures and the release.
#include "app/intro.h"
#include "app/window.h"
#include "display/display.h"
#include "display/palette.h"
#include "display/images.h"
#include "intro_fixture.h"
#include "platform/i_video.h"
#include "seam/headless_faults.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Every case starts from the same state: a headless display, an 8 by 4 source holding only the
// values 1 to 3, and a back buffer filled with 200. Since no source pixel is 200, each pixel a
// copy writes can be told from one it left alone. The cases share the global display and headless
// state, which SetUp resets and TearDown releases.
struct DisplayTest : ::testing::Test {
    Surface* source = nullptr;

    void SetUp() override
    {
        headless_reset();
        headless.quiet = true;
        // A null message means success. If this assertion fails, SetUp stops and the test body is
        // skipped, but TearDown still runs, with source still null.
        ASSERT_EQ(create_display().message, nullptr);
        ASSERT_EQ(i_create_surface(8, 4, &source), draw_ok);
        // The fixture puts a font surface in place itself, because restore_all depends on it when
        // it brings back the writer surface.
        ASSERT_EQ(i_create_surface(420, 14, &display.font_surface), draw_ok);
        // The values run 1, 2, 3, 1 and so on, so the 32 pixels hold the value 2 eleven times, at
        // indices 1, 4, up to 31.
        for (size_t i = 0; i < source->pixels.size(); ++i) source->pixels[i] = static_cast<uint8_t>(1 + i % 3);
        std::fill(display.back_buffer->pixels.begin(), display.back_buffer->pixels.end(), 200);
    }
    void TearDown() override
    {
        i_release_surface(source);
        release_display();
    }

    // Counts pixels that differ from the 200 fill. A drawing that writes 200 itself would go
    // unnoticed, so the tests use other values.
    size_t changed_pixels() const
    {
        const auto& p = display.back_buffer->pixels;
        return static_cast<size_t>(std::count_if(p.begin(), p.end(), [](uint8_t v) { return v != 200; }));
    }
};

} // namespace

TEST_F(DisplayTest, CopiesThatDoNotFitWhollyDrawNothing)
{
    struct Case {
        const char* what;
        int32_t x, y;
        Rect rect;
        size_t drawn;
    };
    // Right and bottom are exclusive. At x 632 the 8 columns end at 640 and at y 476 the 4 rows
    // end at 480, which just fits; x 633 would end at 641. The last case copies 3 columns by 2
    // rows, so 6 pixels.
    const Case cases[] = {
        {"inside, touching the right and bottom edges", 632, 476, {0, 0, 8, 4}, 32},
        {"one pixel past the right edge", 633, 0, {0, 0, 8, 4}, 0},
        {"one pixel past the bottom edge", 0, 477, {0, 0, 8, 4}, 0},
        {"left of the screen", -1, 0, {0, 0, 8, 4}, 0},
        {"source past its right edge", 0, 0, {1, 0, 9, 4}, 0},
        {"source above its top", 0, 0, {0, -1, 8, 3}, 0},
        {"empty width", 0, 0, {4, 0, 4, 4}, 0},
        {"inverted height", 0, 0, {0, 3, 8, 1}, 0},
        {"a part of the source", 10, 10, {2, 1, 5, 3}, 6},
    };
    for (const Case& c : cases) {
        // Without a fresh fill, pixels drawn by an earlier case would be counted again.
        std::fill(display.back_buffer->pixels.begin(), display.back_buffer->pixels.end(), 200);
        int32_t result = blit_to_back(c.x, c.y, source, c.rect, false);
        EXPECT_EQ(changed_pixels(), c.drawn) << c.what;
        EXPECT_EQ(result, c.drawn ? 0 : draw_invalid_rect) << c.what;
    }
}

TEST_F(DisplayTest, FillsFollowTheSameRule)
{
    // Ten of the eleven columns lie on the screen, yet none may be filled: the rectangle is
    // refused, not clipped.
    Rect partly_outside{630, 0, 641, 10};
    fill_rect(display.back_buffer, &partly_outside, 7);
    EXPECT_EQ(changed_pixels(), 0u);
    Rect row{0, 479, 640, 480};
    fill_rect(display.back_buffer, &row, 7);
    EXPECT_EQ(changed_pixels(), 640u);
    // A null rectangle stands for the whole surface.
    fill_rect(display.back_buffer, nullptr, 9);
    EXPECT_TRUE(std::all_of(display.back_buffer->pixels.begin(), display.back_buffer->pixels.end(),
                            [](uint8_t v) { return v == 9; }));
}

TEST_F(DisplayTest, KeyedCopySkipsExactlyTheKey)
{
    set_colour_key(source, 2);
    blit_to_back(0, 0, source, Rect{0, 0, 8, 4}, true);
    for (int32_t i = 0; i < 32; ++i) {
        uint8_t from = source->pixels[static_cast<size_t>(i)];
        // Turns the source index into a back buffer index with 640 bytes a row. Index 10 is row 1,
        // column 2, so 642; the source holds 2 there, which is the key, and the 200 must remain.
        uint8_t at = display.back_buffer->pixels[static_cast<size_t>((i / 8) * 640 + i % 8)];
        EXPECT_EQ(at, from == 2 ? 200 : from);
    }
    std::fill(display.back_buffer->pixels.begin(), display.back_buffer->pixels.end(), 200);
    blit_to_back(0, 0, source, Rect{0, 0, 8, 4}, false);
    EXPECT_EQ(changed_pixels(), 32u); // an opaque copy ignores the key
}

TEST_F(DisplayTest, BusyDeviceIsRetriedUntilItTakesTheCall)
{
    headless_make_busy(display.back_buffer, 5);
    EXPECT_EQ(blit_to_back(0, 0, source, Rect{0, 0, 8, 4}, false), 0);
    EXPECT_EQ(changed_pixels(), 32u);
    headless_make_busy(display.back_buffer, 3);
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    EXPECT_TRUE(lock_surface(display.back_buffer, &pixels, &pitch));
    EXPECT_EQ(pitch, 640);
    unlock_surface(display.back_buffer);
}

TEST_F(DisplayTest, ALostSurfaceRestoresEverythingAndLeavesTheCopyOut)
{
    // The 5 is a marker: finding 0 and 250 afterwards proves that the restore redrew these
    // surfaces and did not just clear their lost flags.
    fill_rect(display.scroll_surface, nullptr, 5);
    fill_rect(display.writer_surface, nullptr, 5);
    i_mark_all_lost();
    int32_t result = blit_to_back(0, 0, source, Rect{0, 0, 8, 4}, false);
    EXPECT_EQ(result, 0); // the result of restore_all
    // i_mark_all_lost hit the source too, and restore_all does not cover it, so the test brings it
    // back before copying again.
    i_restore(source);    // not one of the display's surfaces
    for (Surface* s : {display.primary_surface, display.back_buffer, display.scroll_surface, display.writer_surface})
        EXPECT_FALSE(s->lost);
    EXPECT_TRUE(std::all_of(display.scroll_surface->pixels.begin(), display.scroll_surface->pixels.end(),
                            [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(display.writer_surface->pixels.begin(), display.writer_surface->pixels.end(),
                            [](uint8_t v) { return v == 250; }));
    // The next copy goes through.
    EXPECT_EQ(blit_to_back(0, 0, source, Rect{0, 0, 8, 4}, false), 0);
}

// The writer surface depends on the font, so it must stay marked lost while the font is refused.
// That mark is what lets a later restore_all pick it up again. The scroll surface does not need
// the font and comes back at once.
TEST_F(DisplayTest, AFontThatCannotBeRestoredKeepsTheWriterLost)
{
    headless_refuse_restore(display.font_surface, true);
    i_mark_all_lost();
    EXPECT_NE(restore_all(), 0);
    EXPECT_TRUE(display.writer_surface->lost);
    EXPECT_FALSE(display.scroll_surface->lost);
    headless_refuse_restore(display.font_surface, false);
    EXPECT_EQ(restore_all(), 0); // the next pass tries again
    EXPECT_FALSE(display.writer_surface->lost);
}

// The primary comes first in the restore, and its failure ends the pass before the other surfaces
// are tried.
TEST_F(DisplayTest, APrimaryThatCannotBeRestoredTouchesNothingElse)
{
    headless_refuse_restore(display.primary_surface, true);
    i_mark_all_lost();
    EXPECT_NE(restore_all(), 0);
    EXPECT_TRUE(display.scroll_surface->lost);
    EXPECT_TRUE(display.writer_surface->lost);
    headless_refuse_restore(display.primary_surface, false);
}

TEST_F(DisplayTest, PresentShowsTheBackBufferAndSwaps)
{
    ASSERT_EQ(create_display_palette(), 0);
    fill_rect(display.back_buffer, nullptr, 42);
    EXPECT_EQ(present_frame(), 0);
    EXPECT_EQ(headless.presents, 1u);
    EXPECT_EQ(display.primary_surface->pixels[0], 42);
    i_mark_all_lost();
    // The return value is ignored here; the unchanged count of presents shows that the frame was
    // dropped.
    present_frame(); // lost: restored, this frame not shown
    EXPECT_EQ(headless.presents, 1u);
    EXPECT_EQ(present_frame(), 0);
    EXPECT_EQ(headless.presents, 2u);
}

TEST_F(DisplayTest, PaletteWritesShowAtTheNextPresent)
{
    ASSERT_EQ(create_display_palette(), 0);
    PaletteEntry shown[2] = {};
    headless.present_user = shown;
    // The lambda captures nothing and reaches the array through present_user. The index counts
    // from 1, and the array has two slots, so only two frames may be presented while the hook is
    // set.
    headless.present_hook = [](uint32_t index, const Surface&, const Palette& palette, void* user) {
        static_cast<PaletteEntry*>(user)[index - 1] = palette.entries[7];
    };
    present_frame();
    // Reading all 256 entries first means that writing them back changes entry 7 alone.
    PaletteEntry entries[256];
    read_palette(entries);
    entries[7] = {1, 2, 3, 0};
    write_palette(entries);
    present_frame();
    // The hook's target is a local array, so the hook must not outlive this test.
    headless.present_hook = nullptr;
    EXPECT_NE(shown[0].green, 2);
    EXPECT_EQ(shown[1].red, 1);
    EXPECT_EQ(shown[1].green, 2);
    EXPECT_EQ(shown[1].blue, 3);
}

TEST(DisplayRelease, ReleaseAllTwiceFindsNothingTheSecondTime)
{
    headless_reset();
    ASSERT_EQ(create_display().message, nullptr);
    create_display_palette();
    // Shows that surfaces did exist, so the zero after the release means something.
    EXPECT_GT(i_live_surface_count(), 0);
    release_all();
    EXPECT_EQ(i_live_surface_count(), 0);
    EXPECT_FALSE(display.device);
    release_all();
    EXPECT_EQ(i_live_surface_count(), 0);
}

TEST(DisplaySetupFailure, EachStepHasItsMessageAndTheProgramStillEndsCleanly)
{
    struct Case {
        VideoStep step;
        const char* message;
    };
    const Case cases[] = {
        {video_step_device, "DirectDrawCreate FAILED"},
        {video_step_interface, "QueryInterface FAILED"},
        {video_step_exclusive, "SetCooperativeLevel FAILED"},
        {video_step_mode, "SetDisplayMode FAILED"},
    };
    for (const Case& c : cases) {
        IntroRun run;
        start_headless(run);
        // One step is made to fail per run, and run_intro must still return 0 after showing
        // exactly one box with that step's message.
        headless_faults.fail_video_step = c.step;
        EXPECT_EQ(run_intro(), 0);
        EXPECT_EQ(headless_test.last_message_box, c.message);
        EXPECT_EQ(headless_test.message_boxes, 1u);
        EXPECT_TRUE(run.presents.empty());
        EXPECT_FALSE(headless.window_exists);
        EXPECT_FALSE(display.device); // released before the box was shown
        EXPECT_EQ(i_live_surface_count(), 0);
    }
}

// Unlike a failed display step, a missing window brings up no message box, and no frame is
// presented.
TEST(DisplaySetupFailure, NoWindowEndsQuietly)
{
    IntroRun run;
    start_headless(run);
    headless_faults.fail_window = true;
    EXPECT_EQ(run_intro(), 0);
    EXPECT_EQ(headless_test.message_boxes, 0u);
    EXPECT_TRUE(run.presents.empty());
}

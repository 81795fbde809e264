// The effects inside the whole intro: the random draws of start-up and the first
// frame of the show.
#include "effects_fixture.h"
#include "intro_fixture.h"

namespace {

constexpr uint32_t opening_frames = 220;
constexpr int64_t start_time = 1000000000;

IntroRun run_frames(uint32_t frames)
{
    IntroRun run;
    run.keep_pixels = true;
    reset_effects_state();
    start_headless(run, start_time);
    headless_post_after(frames, {msg_close, 0});
    run_intro();
    return run;
}

uint8_t at(const PresentRecord& frame, int32_t x, int32_t y)
{
    return frame.pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
}

} // namespace

TEST(SceneStart, BubblesDrawFirstThenFish)
{
    // A press during the opening closes at once, before any element has moved.
    IntroRun run;
    reset_effects_state();
    start_headless(run, start_time);
    headless_post_after(1, {msg_lbutton_down, 0});
    run_intro();
    // Seeded with the wall clock a few seconds into start-up (after the music's pause).
    uint32_t seed = 0;
    bool found = false;
    for (int64_t t = start_time; t <= start_time + 10 && !found; ++t) {
        seed = static_cast<uint32_t>(t);
        found = random_state == random_state_after(seed, 106);
    }
    ASSERT_TRUE(found) << "no seed near the start time leads to the state after 106 draws";
    std::vector<int32_t> draws = next_draws(seed, 106);
    EXPECT_EQ(bubbles[0].x, 100 + draws[0] % 439);
    EXPECT_EQ(bubbles[19].sway_index, draws[99] % 127);
    EXPECT_EQ(fish[0].speed, 1 + draws[100] % 3);
    EXPECT_EQ(fish[2].direction, draws[105] % 2);
}

TEST(SceneStart, FirstShowFrame)
{
    IntroRun run = run_frames(opening_frames + 1);
    ASSERT_EQ(run.presents.size(), opening_frames + 1);
    const PresentRecord& frame = run.presents.back();
    ASSERT_EQ(frame.phase, Show);
    // The writer's box at (200 + wave256_90[64], 52 + wave256_50[0]) = (289, 53),
    // its frame one pixel outside; its first character is typed at (10, 10) in it.
    EXPECT_EQ(at(frame, 288, 52), 255);
    EXPECT_EQ(at(frame, 565, 201), 255);
    EXPECT_EQ(at(frame, 289, 53), writer_background);
    EXPECT_EQ(at(frame, 564, 200), writer_background);
    EXPECT_NE(at(frame, 566, 202), 255);
    EXPECT_NE(at(frame, 287, 51), 255);
    // The moire window's outline is whole.
    size_t outline = 0;
    for (int32_t x = 255; x <= 512; ++x) outline += (at(frame, x, 250) == 255) + (at(frame, x, 431) == 255);
    for (int32_t y = 251; y <= 430; ++y) outline += (at(frame, 255, y) == 255) + (at(frame, 512, y) == 255);
    EXPECT_EQ(outline, 876u);
    // The elements took their first step, and only one.
    EXPECT_EQ(moire.moire_phase_a, 15);
    EXPECT_EQ(scroller.scroll_index, 1);
    EXPECT_EQ(writer.typed_count, 1);
    EXPECT_EQ(writer.box_wave_x, 65);
    for (const Bubble& b : bubbles) EXPECT_GE(b.y, 478);
}

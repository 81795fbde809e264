// The page's frame clock over simulated displays: 60 frames a second on any refresh
// rate, the cadence of the whole multiples, no burst after a stall.
#include "platform/web/frame_clock_web.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct Display {
    double hz;
    double jitter_ms; // each callback's timestamp off its refresh by up to this much
};

struct Cadence {
    double fps = 0;
    uint32_t longest_hold = 0;  // refreshes, the most any frame stayed on screen
    uint32_t shortest_hold = ~0u;
    uint32_t most_per_refresh = 0;
};

// Ten minutes of refreshes; a small fixed generator makes the jitter repeatable.
Cadence simulate(const Display& display, double seconds = 600.0)
{
    FrameClock clock;
    Cadence run;
    uint32_t state = 12345, held = 0;
    const uint64_t refreshes = static_cast<uint64_t>(seconds * display.hz);
    bool first = true;
    for (uint64_t r = 0; r < refreshes; ++r) {
        state = state * 1103515245u + 12345u;
        double jitter = (double((state >> 16) & 0x7FFF) / 32767.0 * 2.0 - 1.0) * display.jitter_ms;
        double now = 1000.0 + double(r) * 1000.0 / display.hz + jitter;
        ++held;
        if (!frame_clock_refresh(clock, now)) continue;
        if (!first) {
            run.longest_hold = std::max(run.longest_hold, held);
            run.shortest_hold = std::min(run.shortest_hold, held);
        }
        first = false;
        held = 0;
    }
    run.fps = double(clock.frames) / seconds;
    return run;
}

} // namespace

TEST(FrameClock, SixtyFramesASecondOnEveryRefreshRate)
{
    const Display displays[] = {{60, 0.3}, {75, 0.3}, {120, 0.3}, {144, 0.3}, {165, 0.2}, {240, 0.2}};
    for (const Display& display : displays) {
        SCOPED_TRACE(display.hz);
        Cadence run = simulate(display);
        EXPECT_NEAR(run.fps, 60.0, 0.01);
        EXPECT_LE(run.longest_hold, uint32_t(std::ceil(display.hz / 60.0)) + 1);
        if (std::fmod(display.hz, 60.0) == 0.0) {
            // Whole multiples: every frame held for exactly hz/60 refreshes.
            EXPECT_EQ(run.longest_hold, uint32_t(display.hz / 60.0));
            EXPECT_EQ(run.shortest_hold, uint32_t(display.hz / 60.0));
        }
    }
}

TEST(FrameClock, SlowerDisplaysShowAFrameOnEveryRefresh)
{
    for (double hz : {30.0, 50.0, 59.94}) {
        SCOPED_TRACE(hz);
        Cadence run = simulate({hz, 0.2}, 60.0);
        EXPECT_NEAR(run.fps, hz, 0.05);
        EXPECT_EQ(run.longest_hold, 1u);
    }
}

TEST(FrameClock, AStallIsNotMadeUpByABurst)
{
    FrameClock clock;
    double now = 0;
    for (int r = 0; r < 600; ++r, now += 1000.0 / 144.0) frame_clock_refresh(clock, now);
    // Hidden for two seconds: no callbacks at all.
    now += 2000.0;
    uint64_t before = clock.frames;
    int refreshes = 0;
    for (; refreshes < 144; ++refreshes, now += 1000.0 / 144.0) frame_clock_refresh(clock, now);
    // One second later exactly 60 more frames, at the steady cadence from the start.
    EXPECT_NEAR(double(clock.frames - before), 60.0, 1.0);
}

TEST(FrameClock, ALateRefreshShowsOneFrameAndTheClockKeepsItsPace)
{
    FrameClock clock;
    double now = 0;
    for (int r = 0; r < 60; ++r, now += 1000.0 / 60.0) frame_clock_refresh(clock, now);
    uint64_t before = clock.frames;
    // Two refreshes missed (a slow frame), within the stall limit.
    now += 2 * 1000.0 / 60.0;
    EXPECT_TRUE(frame_clock_refresh(clock, now));
    EXPECT_EQ(clock.frames, before + 1);
    // The later refreshes each show one frame: the missed ones are not made up at once.
    for (int r = 0; r < 10; ++r) {
        now += 1000.0 / 60.0;
        EXPECT_TRUE(frame_clock_refresh(clock, now));
    }
    EXPECT_EQ(clock.frames, before + 11);
}

TEST(FrameClock, FollowsTheDisplayToANewRefreshRate)
{
    FrameClock clock;
    double now = 0;
    for (int r = 0; r < 600; ++r, now += 1000.0 / 60.0) frame_clock_refresh(clock, now);
    // The window moved to a 144 Hz screen.
    uint64_t before = clock.frames;
    uint32_t held = 0, longest = 0;
    for (int r = 0; r < 144 * 60; ++r, now += 1000.0 / 144.0) {
        ++held;
        if (!frame_clock_refresh(clock, now)) continue;
        longest = std::max(longest, held);
        held = 0;
    }
    EXPECT_NEAR(double(clock.frames - before) / 60.0, 60.0, 0.05);
    EXPECT_LE(longest, 4u);
}

// The page's frame clock over simulated browsers: callbacks once per refresh at
// every common rate, as the page's present uses them; 60 frames a second on each,
// the cadence of the whole multiples, no burst after a hidden page.
#include "platform/web/frame_clock_web.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct Cadence {
    double fps = 0;
    uint32_t longest_hold = 0; // refreshes, the most any frame stayed on screen
    uint32_t shortest_hold = ~0u;
};

// The present's loop: a new frame on a refresh, then held while the clock says so.
struct Browser {
    WebFrameClock clock;
    bool holding = false;
    bool measuring = true;
    uint64_t frames = 0;
    uint32_t held = 0;
    bool first = true;
    Cadence cadence;

    void refresh(double now_ms)
    {
        if (measuring) {
            measuring = !web_frame_clock_measure(clock, now_ms);
            return;
        }
        ++held;
        if (holding) {
            holding = web_frame_clock_holds(clock, now_ms, false);
            return;
        }
        if (!first) {
            cadence.longest_hold = std::max(cadence.longest_hold, held - 1);
            cadence.shortest_hold = std::min(cadence.shortest_hold, held - 1);
        }
        first = false;
        held = 1;
        ++frames;
        holding = web_frame_clock_holds(clock, now_ms, true);
    }
};

// Refreshes at `hz` for `seconds`, each timestamp off by up to `jitter_ms`; a small
// fixed generator keeps the jitter repeatable.
void run(Browser& browser, double hz, double seconds, double jitter_ms, double& now_ms)
{
    uint32_t state = 12345;
    const uint64_t refreshes = static_cast<uint64_t>(seconds * hz);
    const double start = now_ms;
    for (uint64_t r = 0; r < refreshes; ++r) {
        state = state * 1103515245u + 12345u;
        double jitter = (double((state >> 16) & 0x7FFF) / 32767.0 * 2.0 - 1.0) * jitter_ms;
        now_ms = start + double(r) * 1000.0 / hz;
        browser.refresh(now_ms + jitter);
    }
}

} // namespace

TEST(WebFrameClock, MeasuresTheRefreshThroughMissedCallbacks)
{
    // A busy start: most callbacks missed one refresh or two.
    const double intervals[] = {33.3, 33.4, 16.7, 33.3, 50.0, 16.6, 33.4, 33.3,
                                16.7, 33.3, 16.7, 33.4, 16.6, 50.1, 33.3, 16.7};
    EXPECT_NEAR(double(refresh_from_intervals(intervals, 16)), 16.7e6, 0.11e6);
    EXPECT_EQ(refresh_from_intervals(intervals, 0), 0);
}

TEST(WebFrameClock, SixtyFramesASecondOnEveryRefreshRate)
{
    for (double hz : {60.0, 75.0, 120.0, 144.0, 165.0, 240.0}) {
        SCOPED_TRACE(hz);
        Browser browser;
        double now = 1000.0;
        run(browser, hz, 600.0, 0.2, now);
        const double shown_seconds = 600.0 - WebFrameClock::measured_intervals / hz;
        EXPECT_NEAR(double(browser.frames) / shown_seconds, 60.0, 0.01);
        EXPECT_LE(browser.cadence.longest_hold, uint32_t(std::ceil(hz / 60.0)) + 1);
        if (std::fmod(hz, 60.0) == 0.0) {
            // Whole multiples: every frame held for exactly hz/60 refreshes.
            EXPECT_EQ(browser.cadence.longest_hold, uint32_t(hz / 60.0));
            EXPECT_EQ(browser.cadence.shortest_hold, uint32_t(hz / 60.0));
        }
    }
}

TEST(WebFrameClock, WithoutTrustInTheRefreshTheFramesStillComeAtSixty)
{
    // The pacer found the callbacks not waiting and schedules by its clock instead.
    for (double hz : {60.0, 144.0}) {
        SCOPED_TRACE(hz);
        Browser browser;
        double now = 1000.0;
        run(browser, hz, 1.0, 0.1, now);
        pacer_set_display(browser.clock.pacer, 0, false);
        browser.cadence = Cadence{};
        const uint64_t before = browser.frames;
        now += 1000.0 / hz;
        run(browser, hz, 60.0, 0.1, now);
        EXPECT_NEAR(double(browser.frames - before) / 60.0, 60.0, 0.1);
        EXPECT_LE(browser.cadence.longest_hold, uint32_t(std::ceil(hz / 60.0)) + 1);
    }
}

TEST(WebFrameClock, ARefreshTakenTooLongAfterABusyStartDoesNotHalveTheRate)
{
    // The pacer was told of a 30 Hz display while the callbacks come at 60 Hz.
    Browser browser;
    double now = 1000.0;
    run(browser, 60.0, 1.0, 0.1, now);
    pacer_set_display(browser.clock.pacer, refresh_period_ns(30), true);
    now += 1000.0 / 60.0;
    run(browser, 60.0, 10.0, 0.1, now);
    const uint64_t recovered = browser.frames;
    // The presents showed the pacer its mistake: back to a frame on every refresh.
    browser.cadence = Cadence{};
    now += 1000.0 / 60.0;
    run(browser, 60.0, 50.0, 0.1, now);
    EXPECT_NEAR(double(browser.frames - recovered) / 50.0, 60.0, 0.05);
    EXPECT_LE(browser.cadence.longest_hold, 2u);
}

TEST(WebFrameClock, SlowerDisplaysShowAFrameOnEveryRefresh)
{
    for (double hz : {30.0, 50.0, 59.94}) {
        SCOPED_TRACE(hz);
        Browser browser;
        double now = 1000.0;
        run(browser, hz, 60.0, 0.2, now);
        EXPECT_EQ(browser.cadence.longest_hold, 1u);
        EXPECT_NEAR(double(browser.frames) / (60.0 - WebFrameClock::measured_intervals / hz), hz, 0.05);
    }
}

TEST(WebFrameClock, AHiddenPageIsNotMadeUpByABurst)
{
    Browser browser;
    double now = 1000.0;
    run(browser, 144.0, 10.0, 0.0, now);
    // Hidden for two seconds: no callbacks at all; then one second visible again.
    now += 2000.0;
    const uint64_t before = browser.frames;
    run(browser, 144.0, 1.0, 0.0, now);
    EXPECT_NEAR(double(browser.frames - before), 60.0, 2.0);
    EXPECT_LE(browser.cadence.longest_hold, 4u);
}

TEST(WebFrameClock, FollowsTheWindowToAScreenOfAnotherRate)
{
    Browser browser;
    double now = 1000.0;
    run(browser, 60.0, 10.0, 0.1, now);
    // Moved to a 144 Hz screen: the callbacks' intervals tell the pacer.
    now += 1000.0 / 144.0;
    run(browser, 144.0, 2.0, 0.1, now);
    browser.cadence = Cadence{};
    const uint64_t before = browser.frames;
    run(browser, 144.0, 60.0, 0.1, now);
    EXPECT_NEAR(double(browser.frames - before) / 60.0, 60.0, 0.05);
    EXPECT_LE(browser.cadence.longest_hold, 4u);
}

// The 60 Hz frame clock on a simulated display: ten simulated minutes at each refresh
// rate, presents that do not wait, a stalled frame, a display whose refresh changes
// or is reported wrong. Every present and sleep moves a virtual clock, with a little
// jitter in drawing, in the present's return and in waking, as on a real machine.
#include "platform/shared/pacing/pacer.h"
#include "simulated_display.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <gtest/gtest.h>

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t us = 1'000;
constexpr int64_t second = 1000 * ms;
constexpr int64_t minute = 60 * second;

int64_t period(double hz)
{
    return int64_t(std::llround(1e9 / hz));
}

// The show drawing frames on the display, paced by the pacer.
struct Show {
    SimulatedDisplay display;
    Pacer pacer;
    int64_t frame = 0;
    uint32_t seed = 12345;
    int64_t draw_ns = 700 * us;      // plus up to `draw_jitter_ns`
    int64_t draw_jitter_ns = 800 * us;
    int64_t latency_ns = 300 * us;   // a waiting present returns up to this after the refresh
    int64_t oversleep_ns = 200 * us; // a sleep ends up to this late
    int64_t last_frame_ns = 0;
    int64_t shortest_gap_ns = INT64_MAX; // between two new frames, since the last reset
};

int64_t jitter(Show& show, int64_t most)
{
    show.seed = show.seed * 1664525u + 1013904223u;
    return int64_t(show.seed >> 8) % (most + 1);
}

Show show_on(double true_hz, bool waits, double reported_hz, bool claims_vsync)
{
    Show show;
    show.display = simulated_display(period(true_hz), waits, 3100 * us);
    pacer_set_display(show.pacer, reported_hz > 0 ? period(reported_hz) : 0, claims_vsync);
    return show;
}

void note_frame(Show& show)
{
    const int64_t now = show.display.now_ns;
    if (show.frame > 1 && now - show.last_frame_ns < show.shortest_gap_ns) show.shortest_gap_ns = now - show.last_frame_ns;
    show.last_frame_ns = now;
}

// One frame: drawn (taking `extra_ns` longer), presented, then held and slept as the
// pacer says.
void one_frame(Show& show, int64_t extra_ns = 0)
{
    SimulatedDisplay& display = show.display;
    sim_advance_to(display, display.now_ns + show.draw_ns + jitter(show, show.draw_jitter_ns) + extra_ns);
    sim_present(display, ++show.frame, jitter(show, show.latency_ns));
    note_frame(show);
    PaceStep step = pacer_presented(show.pacer, display.now_ns, true);
    for (;;) {
        if (step.sleep_until_ns > display.now_ns)
            sim_advance_to(display, step.sleep_until_ns + jitter(show, show.oversleep_ns));
        if (step.action == PaceAction::next_frame) return;
        sim_advance_to(display, display.now_ns + 100 * us);
        sim_present(display, show.frame, jitter(show, show.latency_ns));
        step = pacer_presented(show.pacer, display.now_ns, false);
    }
}

// Frames per second over `length_ns` of showing.
double run_for(Show& show, int64_t length_ns)
{
    const int64_t start_ns = show.display.now_ns, first_frame = show.frame;
    while (show.display.now_ns < start_ns + length_ns) one_frame(show);
    return double(show.frame - first_frame) * 1e9 / double(show.display.now_ns - start_ns);
}

// Counts from here on only.
void reset_tally(Show& show)
{
    show.display.refreshes_per_frame.clear();
    show.display.frames_never_shown = 0;
    show.shortest_gap_ns = INT64_MAX;
}

std::string cadence(const SimulatedDisplay& display)
{
    std::string text;
    for (const auto& [refreshes, frames] : display.refreshes_per_frame)
        text += std::to_string(frames) + " frames x " + std::to_string(refreshes) + "  ";
    return text;
}

int32_t at_most_held(double hz)
{
    return int32_t(std::ceil(hz / 60.0 - 1e-9)) + 1;
}

} // namespace

struct RateCase {
    double hz;
    bool waits, claims_vsync;
    double reported_hz;
    Pacing pacing;
    int32_t every_frame; // refreshes each frame stays, where that is exact; 0 otherwise
};

// Ten simulated minutes at each rate: 60.00 frames a second, a frame held at most one
// refresh more than the rate needs, and exact holds on the whole multiples.
TEST(Pacing, SixtyFramesASecondOnEveryRefreshRate)
{
    const RateCase cases[] = {
        {60, true, true, 60, Pacing::locked, 1},     {75, true, true, 75, Pacing::nearest, 0},
        {120, true, true, 120, Pacing::held, 2},     {144, true, true, 144, Pacing::nearest, 0},
        {165, true, true, 165, Pacing::nearest, 0},  {240, true, true, 240, Pacing::held, 4},
        {90, true, true, 90, Pacing::nearest, 0},    {180, true, true, 180, Pacing::held, 3},
        // A renderer without vsync, one that claims it but does not wait, no known rate.
        {60, false, false, 60, Pacing::scheduled, 0}, {144, false, true, 144, Pacing::scheduled, 0},
        {75, true, true, 0, Pacing::scheduled, 0},
    };
    std::printf("display                    frames/s  refreshes per frame\n");
    for (const RateCase& c : cases) {
        Show show = show_on(c.hz, c.waits, c.reported_hz, c.claims_vsync);
        run_for(show, 2 * second); // the opening, where the presents are measured
        reset_tally(show);
        const double fps = run_for(show, 10 * minute);
        const std::string what = std::to_string(int(c.hz)) + " Hz" + (c.waits ? "" : " not waiting") +
                                 (c.reported_hz > 0 ? "" : " unknown");
        std::printf("%-26s %9.4f  %s\n", what.c_str(), fps, cadence(show.display).c_str());
        EXPECT_EQ(show.pacer.pacing, c.pacing) << what;
        EXPECT_NEAR(fps, 60.0, 0.01) << what;
        EXPECT_LE(sim_longest_hold(show.display), at_most_held(c.hz)) << what << ": " << cadence(show.display);
        if (c.every_frame > 0) {
            EXPECT_EQ(sim_shortest_hold(show.display), c.every_frame) << what << ": " << cadence(show.display);
            EXPECT_EQ(sim_longest_hold(show.display), c.every_frame) << what << ": " << cadence(show.display);
        }
        if (c.waits) {
            EXPECT_EQ(show.display.frames_never_shown, 0) << what << ": two frames in one refresh";
        }
    }
}

// Between whole multiples each frame lands on the refresh nearest its due time, so
// the cadence is steady: only the two whole numbers around the rate's ratio.
TEST(Pacing, OtherRatesKeepASteadyCadence)
{
    for (double hz : {75.0, 90.0, 100.0, 144.0, 165.0}) {
        Show show = show_on(hz, true, hz, true);
        run_for(show, 2 * second);
        reset_tally(show);
        run_for(show, 2 * minute);
        const int32_t below = int32_t(std::floor(hz / 60)), above = int32_t(std::ceil(hz / 60));
        EXPECT_EQ(sim_shortest_hold(show.display), below) << hz << " Hz: " << cadence(show.display);
        EXPECT_EQ(sim_longest_hold(show.display), above) << hz << " Hz: " << cadence(show.display);
    }
}

struct StallCase {
    const char* what;
    double hz;
    bool waits;
    int64_t stall_ns;
    bool catches_up; // the frames lost in the stall are made up
};

// A frame that takes long: a short stall is made up within a few frames, never with
// two frames in one refresh or (when sleeping) within half a frame period; after a
// long one the clock starts afresh, so no rush of frames follows.
TEST(Pacing, AStalledFrameIsMadeUpOrTheClockStartsAfresh)
{
    const StallCase cases[] = {
        {"144 Hz, 40 ms", 144, true, 40 * ms, true},
        {"144 Hz, half a second", 144, true, 500 * ms, false},
        {"60 Hz, 40 ms", 60, true, 40 * ms, false}, // at 60 Hz nothing can be made up
        {"120 Hz, 40 ms", 120, true, 40 * ms, false},
        {"sleeping, 40 ms", 60, false, 40 * ms, true},
        {"sleeping, half a second", 60, false, 500 * ms, false},
    };
    for (const StallCase& c : cases) {
        Show show = show_on(c.hz, c.waits, c.hz, c.waits);
        run_for(show, 10 * second);
        reset_tally(show);
        const int64_t start_ns = show.display.now_ns, first_frame = show.frame;
        one_frame(show, c.stall_ns);
        run_for(show, 10 * second);
        const double expected = double(show.display.now_ns - start_ns) * 60e-9 - (c.catches_up ? 0 : c.stall_ns * 60e-9);
        EXPECT_NEAR(double(show.frame - first_frame), expected, 1.5) << c.what;
        if (c.waits) {
            EXPECT_EQ(show.display.frames_never_shown, 0) << c.what;
            EXPECT_GE(sim_shortest_hold(show.display), 1) << c.what;
        } else {
            EXPECT_GE(show.shortest_gap_ns, (c.catches_up ? 8 : 15) * ms) << c.what; // a period less the jitter
        }
        // After the catching up, the cadence is the rate's own again.
        reset_tally(show);
        run_for(show, 5 * second);
        EXPECT_GE(sim_shortest_hold(show.display), int32_t(c.hz / 60)) << c.what << ": " << cadence(show.display);
    }
}

// Presents that do not wait, frames that each take long to draw and present (a
// large screen, a fade that changes every pixel): those that fit in a frame period
// keep 60 a second: no sleep of half a period is added after each of them.
TEST(Pacing, SlowFramesAreNotSlowedFurther)
{
    for (int64_t draw_ns : {9 * ms, 12 * ms, 15 * ms}) {
        Show show = show_on(60, false, 60, false);
        show.draw_ns = draw_ns;
        run_for(show, 2 * second);
        EXPECT_NEAR(run_for(show, minute), 60.0, 0.01) << draw_ns / ms << " ms a frame";
    }
}

// Drawing slower than the frame period for a while (the first frames of a fade that
// recolours every pixel of a large screen), then quick again: the frames lost are made
// up, at most two per period once the quick ones have begun.
TEST(Pacing, ARunOfSlowFramesIsMadeUp)
{
    Show show = show_on(60, false, 60, false);
    run_for(show, 2 * second);
    const int64_t start_ns = show.display.now_ns, first_frame = show.frame;
    show.draw_ns = 24 * ms;
    for (int i = 0; i < 50; ++i) one_frame(show); // 0.4 s behind at the end
    show.draw_ns = 6 * ms;
    one_frame(show);
    reset_tally(show);
    run_for(show, 3 * second);
    const double expected = double(show.display.now_ns - start_ns) * 60e-9;
    EXPECT_NEAR(double(show.frame - first_frame), expected, 1.5);
    EXPECT_GE(show.shortest_gap_ns, 7 * ms);
}

// The display's refresh changes (the window moved to another screen, the mode
// changed) and the backend says so: the clock goes on at 60 frames a second.
TEST(Pacing, ARefreshChangeKeepsTheClock)
{
    Show show = show_on(60, true, 60, true);
    const int64_t start_ns = show.display.now_ns;
    for (double hz : {60.0, 144.0, 240.0, 75.0, 120.0}) {
        sim_change_refresh(show.display, period(hz));
        pacer_set_display(show.pacer, period(hz), true);
        run_for(show, 2 * second);
        reset_tally(show);
        const double fps = run_for(show, minute);
        EXPECT_NEAR(fps, 60.0, 0.01) << hz << " Hz";
        EXPECT_LE(sim_longest_hold(show.display), at_most_held(hz)) << hz << " Hz: " << cadence(show.display);
        EXPECT_EQ(show.display.frames_never_shown, 0) << hz << " Hz";
    }
    const double overall = double(show.frame) * 1e9 / double(show.display.now_ns - start_ns);
    EXPECT_NEAR(overall, 60.0, 0.01);
}

struct ReportCase {
    const char* what;
    double reported_hz, true_hz;
    bool claims_vsync, waits;
    Pacing pacing;
    int32_t every_frame;
};

// The mode's refresh is confirmed by the presents: a rate rounded to whole hertz, a
// wrong one, a renderer that says it waits and does not.
TEST(Pacing, TheMeasuredPresentsCorrectTheReportedMode)
{
    const ReportCase cases[] = {
        {"119 Hz reported, 119.98 Hz true", 119, 119.98, true, true, Pacing::held, 2},
        {"59 Hz reported, 59.94 Hz true", 59, 59.94, true, true, Pacing::locked, 1},
        {"144 Hz reported, 60 Hz true", 144, 60, true, true, Pacing::locked, 1},
        {"60 Hz reported, 144 Hz true", 60, 144, true, true, Pacing::scheduled, 0},
        {"120 Hz with vsync that does not wait", 120, 120, true, false, Pacing::scheduled, 0},
    };
    for (const ReportCase& c : cases) {
        Show show = show_on(c.true_hz, c.waits, c.reported_hz, c.claims_vsync);
        run_for(show, 2 * second);
        EXPECT_EQ(show.pacer.pacing, c.pacing) << c.what;
        reset_tally(show);
        const double fps = run_for(show, minute);
        EXPECT_NEAR(fps, std::min(60.0, c.true_hz), 0.01) << c.what;
        EXPECT_LE(sim_longest_hold(show.display), at_most_held(c.true_hz)) << c.what << ": " << cadence(show.display);
        if (c.every_frame > 0) {
            EXPECT_EQ(sim_shortest_hold(show.display), c.every_frame) << c.what << ": " << cadence(show.display);
            EXPECT_EQ(sim_longest_hold(show.display), c.every_frame) << c.what << ": " << cadence(show.display);
        }
    }
}

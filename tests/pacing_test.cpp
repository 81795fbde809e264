// The pacer that keeps presents to one per refresh where the display does not wait
// for it, on the real clock: presenting flat out at 60 Hz, a late frame, the period.
#include "platform/pacer.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

// Measured on the clock, not on what the pacer records: a pacer that only pretends to
// wait must not pass. A return may come a little after the pacer read the clock.
constexpr Clock::duration slack = 1ms;

TEST(Pacing, FlatOutAt60HzPresentsOncePerRefreshAndSleepsInBetween)
{
    Pacer pacer;
    set_refresh_rate(pacer, 60);
    pace(pacer);
    const Clock::time_point start = Clock::now();
    const double cpu_before = process_cpu_seconds();
    int presents = 0;
    Clock::duration shortest = Clock::duration::max();
    Clock::time_point previous = start;
    while (previous - start < 1500ms) {
        pace(pacer);
        const Clock::time_point now = Clock::now();
        ++presents;
        shortest = std::min(shortest, now - previous);
        previous = now;
    }
    const double elapsed = seconds(previous - start);
    const double periods = elapsed / seconds(pacer.period);
    EXPECT_GE(shortest, pacer.period - slack) << "two presents within one refresh";
    EXPECT_LE(presents, periods + 1);
    EXPECT_GE(presents, periods / 2) << "the pacer sleeps far longer than a refresh";
    const double cpu = process_cpu_seconds() - cpu_before;
    EXPECT_LT(cpu, 0.05 * elapsed) << "waiting used " << cpu << " s of CPU in " << elapsed << " s";
}

TEST(Pacing, ALateFrameGoesOnAtOnceAndLetsNoBurstFollow)
{
    Pacer pacer;
    set_refresh_rate(pacer, 60);
    pace(pacer);
    std::this_thread::sleep_for(3 * pacer.period); // a frame that took three refreshes
    const Clock::time_point before = Clock::now();
    pace(pacer);
    const Clock::time_point late = Clock::now();
    EXPECT_LT(late - before, pacer.period / 2) << "a late frame was held back";
    pace(pacer);
    EXPECT_GE(Clock::now() - late, pacer.period - slack) << "the next frame came within the same refresh";
}

TEST(Pacing, PeriodFollowsTheRefreshRateAndAnUnknownRateMeans60Hz)
{
    struct Case {
        int hz;
        std::chrono::nanoseconds period;
    };
    const Case cases[] = {{60, 16'666'666ns}, {144, 6'944'444ns}, {75, 13'333'333ns}, {0, 16'666'666ns},
                          {-1, 16'666'666ns}};
    for (const Case& c : cases) {
        Pacer pacer;
        set_refresh_rate(pacer, c.hz);
        EXPECT_EQ(pacer.period, c.period) << c.hz << " Hz";
    }
}

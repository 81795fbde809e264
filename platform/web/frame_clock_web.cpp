#include "platform/web/frame_clock_web.h"

namespace {

// Timestamps further apart than this are a pause, not a refresh interval.
constexpr double longest_refresh_ms = 100.0;

// A running average: one odd interval (a dropped refresh) moves it only a little.
void measure_refresh(FrameClock& clock, double now_ms)
{
    double interval = now_ms - clock.last_refresh_ms;
    clock.last_refresh_ms = now_ms;
    if (interval <= 0.0 || interval >= longest_refresh_ms) return;
    if (clock.refresh_ms == 0.0)
        clock.refresh_ms = interval;
    else
        clock.refresh_ms += (interval - clock.refresh_ms) / 8.0;
}

} // namespace

bool frame_clock_refresh(FrameClock& clock, double now_ms)
{
    if (!clock.started) {
        clock.started = true;
        clock.last_refresh_ms = now_ms;
        clock.due_ms = now_ms;
    } else {
        measure_refresh(clock, now_ms);
    }
    if (now_ms - clock.due_ms > frame_clock_stall_periods * clock.period_ms) clock.due_ms = now_ms;
    // The nearest refresh to the due time is the first one less than half an
    // interval before it.
    if (now_ms + clock.refresh_ms / 2.0 < clock.due_ms) return false;
    clock.due_ms += clock.period_ms;
    ++clock.frames;
    return true;
}

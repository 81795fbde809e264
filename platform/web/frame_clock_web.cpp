#include "platform/web/frame_clock_web.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t default_refresh_ns = 16'666'667;

int64_t to_ns(double ms)
{
    return static_cast<int64_t>(std::llround(ms * 1e6));
}

} // namespace

int64_t refresh_from_intervals(const double* intervals_ms, int32_t count)
{
    if (count <= 0) return 0;
    double sorted[WebFrameClock::measured_intervals];
    count = std::min(count, WebFrameClock::measured_intervals);
    std::copy(intervals_ms, intervals_ms + count, sorted);
    std::sort(sorted, sorted + count);
    const double quartile = sorted[(count - 1) / 4];
    return quartile > 0.0 ? to_ns(quartile) : 0;
}

bool web_frame_clock_measure(WebFrameClock& clock, double refresh_ms)
{
    if (clock.display_known) return true;
    if (clock.measure_start_ms >= 0.0 && refresh_ms > clock.last_refresh_ms)
        clock.intervals_ms[clock.intervals++] = refresh_ms - clock.last_refresh_ms;
    if (clock.measure_start_ms < 0.0) clock.measure_start_ms = refresh_ms;
    clock.last_refresh_ms = refresh_ms;
    if (clock.intervals < WebFrameClock::measured_intervals) return false;
    // The callbacks come once per refresh: presents that wait for it.
    clock.refresh_ns = refresh_from_intervals(clock.intervals_ms, clock.intervals);
    pacer_set_display(clock.pacer, clock.refresh_ns, true);
    clock.display_known = true;
    return true;
}

namespace {

// A page cannot sleep between refreshes. Where the pacer would sleep, the picture
// stays and the pacer is not asked again until the sleep is over: what follows it
// goes on the refresh nearest its end. A new frame is put on the refresh after the
// one that lets it go.
bool still_waiting(WebFrameClock& clock, int64_t now)
{
    const int64_t refresh = clock.refresh_ns > 0 ? clock.refresh_ns : default_refresh_ns;
    const int64_t lead = clock.holding ? 0 : refresh;
    if (now + lead + refresh / 2 < clock.wait_until_ns) return true;
    clock.wait_until_ns = 0;
    return false;
}

} // namespace

bool web_frame_clock_holds(WebFrameClock& clock, double refresh_ms, bool new_frame)
{
    const int64_t now = to_ns(refresh_ms);
    if (clock.wait_until_ns > 0) {
        if (still_waiting(clock, now)) return true;
        if (!clock.holding) return false;
    }
    const PaceStep step = pacer_presented(clock.pacer, now, new_frame);
    clock.holding = step.action == PaceAction::same_frame;
    if (step.sleep_until_ns > now) {
        clock.wait_until_ns = step.sleep_until_ns;
        if (still_waiting(clock, now)) return true;
    }
    return clock.holding;
}

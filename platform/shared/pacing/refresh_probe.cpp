#include "platform/shared/pacing/refresh_probe.h"

#include <algorithm>

namespace {

// Refresh rates a display can have: 24 to 500 Hz. Intervals outside come from
// something else (a window the compositor stopped showing, a stalled frame).
constexpr int64_t shortest_refresh_ns = 2'000'000;
constexpr int64_t longest_refresh_ns = 41'666'667;

// The mean of the intervals within a quarter of the median: missed refreshes and
// stalls are left out, and the jitter of single presents averages away.
int64_t typical_interval(RefreshProbe& probe)
{
    auto first = probe.intervals_ns.begin(), last = first + probe.intervals;
    auto middle = first + probe.intervals / 2;
    std::nth_element(first, middle, last);
    const int64_t median = *middle;
    int64_t sum = 0, count = 0;
    for (auto it = first; it != last; ++it) {
        if (*it * 4 < median * 3 || *it * 4 > median * 5) continue;
        sum += *it;
        ++count;
    }
    return sum / count;
}

} // namespace

void probe_reset(RefreshProbe& probe)
{
    probe.intervals = probe.presents = probe.early = 0;
}

void probe_interval(RefreshProbe& probe, int64_t interval_ns)
{
    ++probe.presents;
    if (probe.intervals < RefreshProbe::window) probe.intervals_ns[probe.intervals++] = interval_ns;
}

void probe_early(RefreshProbe& probe)
{
    ++probe.presents;
    ++probe.early;
}

void probe_unmeasured(RefreshProbe& probe)
{
    ++probe.presents;
}

bool probe_full(const RefreshProbe& probe)
{
    return probe.presents >= RefreshProbe::window;
}

ProbeVerdict probe_verdict(RefreshProbe& probe)
{
    ProbeVerdict verdict;
    if (probe.early * 2 > probe.presents) {
        verdict.waits = false;
    } else if (probe.intervals * 2 >= probe.presents) {
        const int64_t interval = typical_interval(probe);
        if (interval >= shortest_refresh_ns && interval <= longest_refresh_ns) verdict.refresh_ns = interval;
    }
    probe_reset(probe);
    return verdict;
}

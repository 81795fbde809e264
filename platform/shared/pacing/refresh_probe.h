// Confirms the display's refresh from the presents themselves: over a window of
// presents, either most came back well before the expected refresh (the present does
// not wait for the display), or the time between them gives the refresh the presents
// really wait for. The mode a display reports may be rounded to whole hertz, or wrong.
#pragma once
#include <array>
#include <cstdint>

struct RefreshProbe {
    static constexpr int32_t window = 64;
    std::array<int64_t, window> intervals_ns{};
    int32_t intervals = 0; // measured intervals held
    int32_t presents = 0;  // every present counted, measured or not
    int32_t early = 0;     // presents that came back long before the refresh
};

struct ProbeVerdict {
    bool waits = true;     // the presents wait for the refresh
    int64_t refresh_ns = 0; // the refresh they wait for, 0 when it cannot be told
};

void probe_reset(RefreshProbe& probe);
// One present that came back `interval_ns` after the one before.
void probe_interval(RefreshProbe& probe, int64_t interval_ns);
// One present that came back long before the refresh it should have waited for.
void probe_early(RefreshProbe& probe);
// One present whose interval says nothing (the pacer slept before it).
void probe_unmeasured(RefreshProbe& probe);
bool probe_full(const RefreshProbe& probe);
// What the full window shows; starts the next window.
ProbeVerdict probe_verdict(RefreshProbe& probe);

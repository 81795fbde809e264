/*
 * Tallies presents and formats the totals as one line. Repeated pictures only raise their own
 * count, so the time span and the longest gap run from new frame to new frame.
 */
#include "platform/shared/pacing/present_stats.h"

#include <cstdio>

namespace {

const char* pacing_name(Pacing pacing)
{
    switch (pacing) {
    case Pacing::locked: return "locked";
    case Pacing::held: return "held";
    case Pacing::nearest: return "nearest";
    case Pacing::scheduled: return "scheduled";
    }
    return "?";
}

} // namespace

void stats_count(PresentStats& stats, int64_t now_ns, bool new_frame)
{
    if (!new_frame) {
        ++stats.repeats;
        return;
    }
    if (stats.frames == 0) stats.first_ns = now_ns;
    if (stats.frames > 0 && now_ns - stats.last_ns > stats.longest_gap_ns) stats.longest_gap_ns = now_ns - stats.last_ns;
    stats.last_ns = now_ns;
    ++stats.frames;
}

void stats_line(const PresentStats& stats, const Pacer& pacer, char* out, size_t size)
{
    const double seconds = double(stats.last_ns - stats.first_ns) * 1e-9;
    // Frames are counted at both ends of the span, hence one less: 61 frames over one second give
    // 60 fps. With one frame or none the span is zero, and the rate stays 0 instead of dividing by
    // it.
    const double fps = seconds > 0 ? double(stats.frames - 1) / seconds : 0.0;
    const double refresh_hz = pacer.refresh_ns > 0 ? 1e9 / double(pacer.refresh_ns) : 0.0;
    std::snprintf(out, size,
                  "present stats: frames %lld repeats %lld seconds %.3f fps %.3f refresh_hz %.2f pacing %s "
                  "longest_gap_ms %.1f",
                  static_cast<long long>(stats.frames), static_cast<long long>(stats.repeats), seconds, fps,
                  refresh_hz, pacing_name(pacer.pacing), double(stats.longest_gap_ns) * 1e-6);
}

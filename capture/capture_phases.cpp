/*
 * Remembers the first frame presented in each phase and turns those starts into chapters counted
 * from 0 in the written file. phases_reset has to come before a new run's first phases_observe,
 * since a start is filled in only while it is zero.
 */
#include "capture/capture_phases.h"
#include "app/frame.h"

#include <algorithm>

namespace {

constexpr int phase_count = 3;
const char* const phase_titles[phase_count] = {"Opening", "Show", "Farewell"};

// The first frame (from 1) presented in each phase, or 0 for a phase not reached.
struct PhaseStarts {
    uint32_t first[phase_count] = {};
};

PhaseStarts starts;

} // namespace

void phases_reset()
{
    starts = {};
}

void phases_observe(uint32_t index)
{
    uint32_t& first = starts.first[IntroPhase];
    if (first == 0) first = index;
}

uint32_t show_first_frame()
{
    return starts.first[Show];
}

std::vector<VideoChapter> phase_chapters(uint32_t skip, uint32_t written)
{
    std::vector<VideoChapter> chapters;
    for (int phase = 0; phase < phase_count; ++phase) {
        if (starts.first[phase] == 0) continue;
        uint32_t begin = starts.first[phase] - 1; // from 0
        uint32_t end = skip + written;
        // A phase ends where the next one reached begins. With starts 1, 0 and 301, skip 10 and
        // 400 written, the first phase spans 10 to 300 and is stored as 0 to 290.
        for (int later = phase + 1; later < phase_count; ++later)
            if (starts.first[later] != 0) {
                end = std::min(end, starts.first[later] - 1);
                break;
            }
        begin = std::max(begin, skip);
        if (begin >= end) continue;
        chapters.push_back({phase_titles[phase], begin - skip, end - skip});
    }
    return chapters;
}

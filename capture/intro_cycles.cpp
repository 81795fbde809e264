#include "capture/intro_cycles.h"
#include "capture/arguments/capture_rate.h"
#include "effects/scroller.h"
#include "effects/writer.h"
#include "music/music.h"
#include "platform/shared/sound/module_length.h"

#include <cstdio>

namespace {

// The strip is rebuilt every cell width of frames, one character on; the restart
// at the end marker comes when the marker would fill the last cell.
constexpr uint32_t scroller_frames = (scroll_text_length - scroll_cells) * scroll_cell_width;

// A page: one frame a character and one that finds the page full, the hold, the wipe's
// steps of two rows, and (but after the last page) a frame that starts the next.
constexpr uint32_t typing_frames = page_cells + 1;
constexpr uint32_t wipe_frames = last_wipe_row / 2 + 1;
constexpr uint32_t writer_fixed_frames = page_count * (typing_frames + wipe_frames + 1) - 1;

std::string seconds_text(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

double seconds_of(uint64_t frames, FrameRate rate)
{
    return static_cast<double>(frames) * rate.seconds / rate.frames;
}

} // namespace

IntroCycles intro_cycles(FrameRate rate)
{
    IntroCycles cycles;
    cycles.scroller_frames = scroller_frames;
    // Held more than hold_limit - 1 and at most hold_limit seconds, measured a frame at a time.
    uint64_t shortest_hold = frames_before(uint64_t{hold_limit - 1}, 1, rate);
    uint64_t longest_hold = frames_before(uint64_t{hold_limit}, 1, rate) + 1;
    cycles.writer_min_frames = static_cast<uint32_t>(writer_fixed_frames + page_count * shortest_hold);
    cycles.writer_max_frames = static_cast<uint32_t>(writer_fixed_frames + page_count * longest_hold);
    ModuleLength tune = module_length(module_resource.data, module_resource.size);
    cycles.tune_first_pass_ms = tune.first_pass_ms;
    cycles.tune_loop_ms = tune.loop_ms;
    return cycles;
}

std::string cycles_text(FrameRate rate)
{
    IntroCycles cycles = intro_cycles(rate);
    std::string text = "  What comes round, at " + frame_rate_text(rate) + " fps: the scroller's text every " +
                       std::to_string(cycles.scroller_frames) + " frames\n  (" +
                       seconds_text(seconds_of(cycles.scroller_frames, rate)) + "), the writer's four pages every " +
                       std::to_string(cycles.writer_min_frames) + " to " + std::to_string(cycles.writer_max_frames) +
                       " frames\n  (" + seconds_text(seconds_of(cycles.writer_min_frames, rate)) + " to " +
                       seconds_text(seconds_of(cycles.writer_max_frames, rate)) +
                       ", as each page is held until the clock's whole seconds\n  have moved on " +
                       std::to_string(hold_limit) + " times)";
    if (cycles.tune_loop_ms == 0) return text + ".\n";
    return text + " and the tune\n  every " + seconds_text(cycles.tune_loop_ms / 1000.0) + " after its first pass of " +
           seconds_text(cycles.tune_first_pass_ms / 1000.0) + ".\n";
}

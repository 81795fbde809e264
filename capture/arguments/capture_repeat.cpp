/*
 * Turns parsed options back into command-line text and works out the run's last frame from its
 * frame count and presses. The pieces from frame_options each begin with a space, so they can
 * follow the text of repeat_options directly.
 */
#include "capture/arguments/capture_repeat.h"
#include "app/transitions.h"

#include <algorithm>

std::string repeat_options(const CaptureOptions& options, int64_t start_time)
{
    std::string text = "--start-time " + std::to_string(start_time) + " --fps " + frame_rate_text(options.fps);
    for (uint32_t press : options.presses) text += " --press " + std::to_string(press);
    return text;
}

std::string frame_options(const CaptureOptions& options, bool with_count)
{
    std::string text;
    if (options.skip > 0) text += " --from " + std::to_string(options.skip) + "f";
    if (with_count && options.frames > 0) text += " --frames " + std::to_string(options.frames);
    if (options.size_width > 0)
        text += " --size " + std::to_string(options.size_width) + "x" + std::to_string(options.size_height) +
                (options.fit == FrameFit::sharp ? " --fit sharp" : "");
    else
        text += " --scale " + std::to_string(options.scale);
    return text;
}

uint32_t last_frame_of(const CaptureOptions& options)
{
    uint32_t last = options.frames;
    if (options.presses.empty()) return last;
    // A press before frame K starts the farewell in frame K; its last frame closes the intro.
    uint32_t press = *std::min_element(options.presses.begin(), options.presses.end());
    // The press's own frame counts as the farewell's first, hence the 1 taken off: a 50-frame
    // farewell from frame 100 would end at 149.
    uint32_t closing = press + farewell_frames - 1;
    // A last of 0 means no limit, so it must stay out of the minimum, where it would win.
    return last > 0 ? std::min(last, closing) : closing;
}

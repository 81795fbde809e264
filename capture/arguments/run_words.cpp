#include "capture/arguments/run_words.h"

std::string run_words(const CaptureOptions& options, int64_t start_time)
{
    std::string text = "--start-time " + std::to_string(start_time) + " --fps " + frame_rate_text(options.fps);
    for (uint32_t press : options.presses) text += " --press " + std::to_string(press);
    if (options.skip > 0) text += " --from " + std::to_string(options.skip) + "f";
    if (options.frames > 0) text += " --frames " + std::to_string(options.frames);
    if (options.size_width > 0)
        text += " --size " + std::to_string(options.size_width) + "x" + std::to_string(options.size_height);
    else
        text += " --scale " + std::to_string(options.scale);
    return text + " --quality " + video_quality_name(options.quality);
}

#include "capture/arguments/run_words.h"
#include "capture/arguments/capture_repeat.h"

std::string run_words(const CaptureOptions& options, int64_t start_time)
{
    return repeat_options(options, start_time) + frame_options(options, true) + " --quality " +
           video_quality_name(options.quality);
}

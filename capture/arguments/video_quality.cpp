#include "capture/arguments/video_quality.h"

namespace {

const char* const quality_names[] = {"web", "high", "archive"};

} // namespace

bool parse_video_quality(const std::string& word, VideoQuality& out)
{
    for (int i = 0; i < 3; ++i)
        if (word == quality_names[i]) {
            out = static_cast<VideoQuality>(i);
            return true;
        }
    return false;
}

const char* video_quality_name(VideoQuality quality)
{
    return quality_names[static_cast<int>(quality)];
}

// How hard an encoded video is squeezed: --quality web, high (the default) or
// archive. The lossless .mkv is the same at every quality.
#pragma once
#include <string>

enum class VideoQuality { web, high, archive };

// The word of --quality; false for any other.
bool parse_video_quality(const std::string& word, VideoQuality& out);
const char* video_quality_name(VideoQuality quality);

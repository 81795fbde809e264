// Which video the capture writes for a --video name: an encoded file chosen by its
// extension, else the YUV4MPEG2 stream (standard output, devices and pipes included).
#pragma once
#include <cstdint>
#include <string>

enum class VideoFormat {
    y4m,
    mp4,  // H.264 and AAC
    webm, // VP9 and Opus
    mkv,  // FFV1 and FLAC: every pixel's colour kept exactly
};

// By the extension, in any case: .mp4, .webm, .mkv (a name that is only the
// extension, ".mp4", too); anything else is y4m.
VideoFormat video_format_of(const std::string& path);
// True for the formats encoded through the video libraries.
bool video_format_encoded(VideoFormat format);
// Empty where `format` takes frames of width x height, else what it takes: the
// rest of the sentence "--size WxH does not suit ...".
std::string video_format_size_rule(VideoFormat format, int32_t width, int32_t height);

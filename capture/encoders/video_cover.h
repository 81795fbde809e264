// The poster as the video's cover: an attached picture in an MP4, an attachment
// "cover.png" in a Matroska file. Both are given before the header is written.
#pragma once
#include "capture/arguments/video_format.h"

#include <cstdint>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

// Whether `format` holds a cover (WebM does not).
bool video_format_has_cover(VideoFormat format);
// The cover's stream, before the header; an AVERROR, or 0.
int add_cover(AVFormatContext* context, VideoFormat format, const std::vector<uint8_t>& png);
// After the header: the MP4's picture as the packet of its stream; an AVERROR, or 0.
int write_cover(AVFormatContext* context, VideoFormat format, const std::vector<uint8_t>& png);

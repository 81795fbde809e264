// What an encoded video says of itself: its title, artist, the run's options and
// creation time as tags, and the intro's phases as chapters.
#pragma once
#include "capture/arguments/capture_rate.h"
#include "capture/encoders/video_encoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

// The container's tags, before its header; also asks the muxer for the same bytes
// from the same input (no random identifiers, no library version).
void tag_video(AVFormatContext* format, const VideoFacts& facts);
// The chapters at frame times of `rate`; an AVERROR, or 0.
int add_chapters(AVFormatContext* format, FrameRate rate, const std::vector<VideoChapter>& chapters);

// The encoders of each encoded format and their settings: what the file holds, how
// it is tagged, and how hard the encoder works.
#pragma once
#include "capture/arguments/capture_rate.h"
#include "capture/arguments/video_format.h"
#include "capture/arguments/video_quality.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// The container's name for libavformat ("mp4", "webm", "matroska").
const char* container_name(VideoFormat format);
// Options for the container's header (+faststart for MP4); the caller frees them.
AVDictionary* container_options(VideoFormat format);
// An opened encoder for the pictures (width x height at `rate`), or null with the
// reason as an AVERROR in `error`.
AVCodecContext* open_picture_encoder(VideoFormat format, VideoQuality quality, FrameRate rate, int32_t width,
                                     int32_t height, bool global_header, int& error);
// An opened encoder for the music: 48000 Hz where video sites take it (MP4, WebM),
// the mixed 44100 Hz in the lossless MKV.
AVCodecContext* open_music_encoder(VideoFormat format, VideoQuality quality, bool global_header, int& error);
// The music stream's parameters as the container is to state them, once they are
// copied from the opened encoder; the offset to add to its packets' times (in the
// encoder's time base) where the muxer does not place them itself.
int64_t settle_music_stream(VideoFormat format, const AVCodecContext* codec, AVCodecParameters* stream);

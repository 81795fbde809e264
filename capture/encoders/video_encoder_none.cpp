// The encoded video files where the build has no FFmpeg libraries (Windows): every
// encoded format is refused before the capture starts.
#include "capture/encoders/video_encoder.h"

std::string video_encoder_missing(VideoFormat format)
{
    if (format == VideoFormat::y4m) return {}; // nothing to encode: the stream is written as it is
    return "this build has no video encoders (FFmpeg's libraries): --video takes a .y4m file or -, "
           "or --out DIR for PNG frames";
}

PictureLayout video_encoder_layout(VideoFormat)
{
    return PictureLayout::yuv420;
}

bool video_encoder_open(std::FILE*, const std::string&, VideoFormat, FrameRate, const VideoFacts&)
{
    return false;
}

void video_encoder_take_samples(const int16_t*, uint32_t) {}

bool video_encoder_write(int32_t, int32_t, const std::vector<uint8_t>&)
{
    return false;
}

void video_encoder_cover(const std::vector<uint8_t>&) {}

void video_encoder_chapters(const std::vector<VideoChapter>&) {}

bool video_encoder_close()
{
    return true;
}

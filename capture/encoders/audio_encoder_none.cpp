// The FLAC file where the build has no FFmpeg libraries (Windows): refused before
// the capture starts.
#include "capture/encoders/audio_encoder.h"

std::string audio_encoder_missing(AudioFormat format)
{
    if (format == AudioFormat::wav) return {};
    return "this build has no audio encoders (FFmpeg's libraries): --audio takes a .wav file";
}

bool audio_encoder_open(std::FILE*, const std::string&)
{
    return false;
}

void audio_encoder_take_samples(const int16_t*, uint32_t) {}

bool audio_encoder_close()
{
    return true;
}

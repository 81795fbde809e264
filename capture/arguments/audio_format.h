// Which file the capture writes for an --audio name: FLAC for a .flac name, else a WAV.
#pragma once
#include <string>

enum class AudioFormat {
    wav,
    flac, // through FFmpeg's encoder: the same samples, losslessly packed
};

// By the extension, in any case (a name that is only ".flac" too); anything else is a WAV.
AudioFormat audio_format_of(const std::string& path);

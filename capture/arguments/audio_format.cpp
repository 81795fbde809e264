/*
 * Compares the path's last five characters, lower-cased, with .flac: SONG.FLAC picks FLAC, and a
 * shorter name is a WAV.
 */
#include "capture/arguments/audio_format.h"

#include <cctype>

AudioFormat audio_format_of(const std::string& path)
{
    const std::string tail = ".flac";
    if (path.size() < tail.size()) return AudioFormat::wav;
    size_t start = path.size() - tail.size();
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[start + i])) != tail[i]) return AudioFormat::wav;
    return AudioFormat::flac;
}

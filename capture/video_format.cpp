#include "capture/video_format.h"

#include <cctype>

namespace {

bool ends_with(const std::string& path, const char* extension)
{
    std::string tail(extension);
    if (path.size() <= tail.size()) return false;
    size_t start = path.size() - tail.size();
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[start + i])) != tail[i]) return false;
    return true;
}

} // namespace

VideoFormat video_format_of(const std::string& path)
{
    if (ends_with(path, ".mp4")) return VideoFormat::mp4;
    if (ends_with(path, ".webm")) return VideoFormat::webm;
    if (ends_with(path, ".mkv")) return VideoFormat::mkv;
    return VideoFormat::y4m;
}

bool video_format_encoded(VideoFormat format)
{
    return format != VideoFormat::y4m;
}

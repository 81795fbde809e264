#include "capture/arguments/video_format.h"

#include <cctype>

namespace {

bool ends_with(const std::string& path, const char* extension)
{
    std::string tail(extension);
    if (path.size() < tail.size()) return false; // ".mp4" alone is a name too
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

std::string video_format_size_rule(VideoFormat format, int32_t width, int32_t height)
{
    // libx264 codes 4:2:0 in whole colour pairs; VP9 and FFV1 take any size.
    if (format == VideoFormat::mp4 && (width % 2 != 0 || height % 2 != 0))
        return "an .mp4: its H.264 (4:2:0) takes an even width and height";
    return {};
}

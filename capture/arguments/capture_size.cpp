#include "capture/arguments/capture_size.h"
#include "capture/arguments/capture_options.h"
#include "display/display.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool parse_side(std::string_view text, int32_t min, int32_t max, int32_t& out)
{
    int32_t value = 0;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text[0] == '+' || error != std::errc() || last != text.data() + text.size()) return false;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

} // namespace

bool parse_frame_size(const std::string& given, int32_t& width, int32_t& height)
{
    // Letters in any case: 1080P, 4K and 1920X1080 too.
    std::string text = given;
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "1080p") return width = 1920, height = 1080, true;
    if (text == "4k") return width = 3840, height = 2160, true;
    std::string_view view = text;
    size_t cross = view.find('x');
    int32_t w = 0, h = 0;
    if (cross == std::string_view::npos || !parse_side(view.substr(0, cross), 640, max_size_width, w) ||
        !parse_side(view.substr(cross + 1), 480, max_size_height, h))
        return false;
    width = w, height = h;
    return true;
}

FrameLayout frame_layout(int32_t picture_width, int32_t picture_height, int32_t scale, int32_t size_width,
                         int32_t size_height)
{
    FrameLayout layout;
    if (size_width <= 0 || size_height <= 0) {
        layout.scale = scale;
        layout.width = picture_width * scale, layout.height = picture_height * scale;
        return layout;
    }
    layout.scale = std::max(1, std::min(size_width / picture_width, size_height / picture_height));
    layout.width = size_width, layout.height = size_height;
    layout.left = (size_width - picture_width * layout.scale) / 2 & ~1;
    layout.top = (size_height - picture_height * layout.scale) / 2 & ~1;
    return layout;
}

FrameLayout capture_layout(const CaptureOptions& options)
{
    return frame_layout(screen_width, screen_height, options.scale, options.size_width, options.size_height);
}

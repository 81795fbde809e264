/*
 * Checks the --size and --fit text and works out where the picture lies in the output frame.
 * capture_layout hands the options to frame_layout, which scales without a frame, centres whole
 * blocks in one, or calls sharp_layout. That builds a weight table per axis with sharp_axis, but
 * leaves `sharp` null when the scale comes out whole.
 */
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
    // The number must reach the end of the text, so "1920x1080x2" fails on its height.
    if (text.empty() || text[0] == '+' || error != std::errc() || last != text.data() + text.size()) return false;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// Output pixel j of `shown` covers [j * source, (j + 1) * source) where a source
// pixel is `shown` long (the blown-up copies cancel out of the shares).
SharpAxis sharp_axis(int32_t source, int32_t shown)
{
    // Needs shown to be at least source, or an output pixel could span more than two source
    // pixels.
    SharpAxis axis;
    axis.first.resize(static_cast<size_t>(shown));
    axis.second.resize(static_cast<size_t>(shown));
    axis.weight.resize(static_cast<size_t>(shown));
    for (int32_t j = 0; j < shown; ++j) {
        const int64_t start = int64_t{j} * source, end = start + source;
        const int32_t first = static_cast<int32_t>(start / shown);
        // With source 640 and shown 1440, output pixel 2 covers 1280 to 1920 and crosses the
        // boundary at 1440: 160 of its 640 units lie in source pixel 0, so the weight is 64 and
        // pixel 1 gets 192.
        const int64_t covered = std::min<int64_t>(int64_t{first + 1} * shown, end) - start;
        axis.first[j] = first;
        // When first is the last source pixel, the output pixel ends inside it: the weight is 256
        // and the clamped second adds nothing.
        axis.second[j] = std::min(first + 1, source - 1);
        axis.weight[j] = static_cast<uint16_t>((256 * covered + source / 2) / source);
    }
    return axis;
}

FrameLayout sharp_layout(int32_t picture_width, int32_t picture_height, int32_t size_width, int32_t size_height)
{
    FrameLayout layout;
    layout.width = size_width, layout.height = size_height;
    // The width if the height is filled, then the height if the width is: for a 640x480 picture in
    // 1920x1080 both are 1440, so 1440x1080 is shown and the scale rounds up to 3.
    const int64_t wide = int64_t{size_height} * picture_width / picture_height;
    const int64_t tall = int64_t{size_width} * picture_height / picture_width;
    layout.shown_width = static_cast<int32_t>(std::min<int64_t>(size_width, wide)) & ~1;
    layout.shown_height = static_cast<int32_t>(std::min<int64_t>(size_height, tall)) & ~1;
    layout.scale = std::max((layout.shown_width + picture_width - 1) / picture_width,
                            (layout.shown_height + picture_height - 1) / picture_height);
    layout.left = (size_width - layout.shown_width) / 2 & ~1;
    layout.top = (size_height - layout.shown_height) / 2 & ~1;
    // At a whole scale every share is whole: the blocks' faster way gives the same bytes.
    if (layout.shown_width == picture_width * layout.scale && layout.shown_height == picture_height * layout.scale)
        return layout;
    auto table = std::make_shared<SharpTable>();
    table->columns = sharp_axis(picture_width, layout.shown_width);
    table->rows = sharp_axis(picture_height, layout.shown_height);
    layout.sharp = std::move(table);
    return layout;
}

} // namespace

bool parse_frame_fit(const std::string& text, FrameFit& fit)
{
    if (text == "whole") return fit = FrameFit::whole, true;
    if (text == "sharp") return fit = FrameFit::sharp, true;
    return false;
}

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
    // Written only once both sides have passed, so a bad height leaves the caller's width alone.
    width = w, height = h;
    return true;
}

FrameLayout frame_layout(int32_t picture_width, int32_t picture_height, int32_t scale, int32_t size_width,
                         int32_t size_height, FrameFit fit)
{
    FrameLayout layout;
    if (size_width <= 0 || size_height <= 0) {
        layout.scale = scale;
        layout.width = picture_width * scale, layout.height = picture_height * scale;
        layout.shown_width = layout.width, layout.shown_height = layout.height;
        return layout;
    }
    if (fit == FrameFit::sharp) return sharp_layout(picture_width, picture_height, size_width, size_height);
    // The tighter side decides: 640x480 in 1920x1080 allows 3 across but 2 down, so 2. The lower
    // bound keeps the scale from becoming 0.
    layout.scale = std::max(1, std::min(size_width / picture_width, size_height / picture_height));
    layout.width = size_width, layout.height = size_height;
    // In a 1366 wide frame at scale 1 the margin of 363 becomes 362, leaving 364 on the right.
    layout.left = (size_width - picture_width * layout.scale) / 2 & ~1;
    layout.top = (size_height - picture_height * layout.scale) / 2 & ~1;
    layout.shown_width = picture_width * layout.scale, layout.shown_height = picture_height * layout.scale;
    return layout;
}

FrameLayout capture_layout(const CaptureOptions& options)
{
    return frame_layout(screen_width, screen_height, options.scale, options.size_width, options.size_height,
                        options.fit);
}

#include "tools/images/icon_theme.h"

#include "tools/images/preview.h"

#include <cstdio>

namespace {

constexpr int theme_sizes[] = {16, 32, 48, 64, 128, 256};
constexpr int web_sizes[] = {32, 192, 512};
constexpr int windows_sizes[] = {16, 32, 48, 256};

// The drawn image a theme size is made from: the largest one whose size divides it.
const IconImage* icon_source_for(const std::vector<IconImage>& images, int size)
{
    const IconImage* source = nullptr;
    for (const IconImage& image : images)
        if (image.size > 0 && size % image.size == 0 && (!source || image.size > source->size)) source = &image;
    return source;
}

// Nearest neighbour: every drawn pixel becomes a factor x factor block.
IconImage scaled_icon(const IconImage& image, int factor)
{
    IconImage scaled;
    scaled.size = image.size * factor;
    size_t pixels = static_cast<size_t>(scaled.size) * scaled.size;
    scaled.colours.resize(pixels);
    scaled.opaque.resize(pixels);
    for (int y = 0; y < scaled.size; ++y) {
        for (int x = 0; x < scaled.size; ++x) {
            size_t from = static_cast<size_t>(y / factor) * image.size + x / factor;
            size_t to = static_cast<size_t>(y) * scaled.size + x;
            scaled.colours[to] = image.colours[from];
            scaled.opaque[to] = image.opaque[from];
        }
    }
    return scaled;
}

} // namespace

std::span<const int> icon_theme_sizes()
{
    return theme_sizes;
}

std::span<const int> web_icon_sizes()
{
    return web_sizes;
}

std::span<const int> windows_icon_sizes()
{
    return windows_sizes;
}

std::vector<IconImage> icon_at_sizes(const std::vector<IconImage>& images, std::span<const int> sizes)
{
    std::vector<IconImage> scaled;
    for (int size : sizes) {
        const IconImage* source = icon_source_for(images, size);
        if (!source) {
            std::fprintf(stderr, "make_images: no icon image divides %d pixels\n", size);
            return {};
        }
        scaled.push_back(scaled_icon(*source, size / source->size));
    }
    return scaled;
}

bool write_icon_sizes(const std::vector<IconImage>& images, std::span<const int> sizes,
                      const std::string& directory)
{
    std::vector<IconImage> theme = icon_at_sizes(images, sizes);
    return !theme.empty() && write_icon_previews(theme, directory);
}

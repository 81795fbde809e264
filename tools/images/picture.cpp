#include "tools/images/picture.h"

#include <cstdio>
#include <cstdlib>

Picture make_picture(std::string name, int width, int height, int bits, std::vector<Rgb> colours)
{
    Picture picture{std::move(name), width, height, bits, std::move(colours), {}};
    picture.pixels.assign(static_cast<size_t>(width) * height, 0);
    return picture;
}

uint8_t pixel_at(const Picture& picture, int x, int y)
{
    return picture.pixels[static_cast<size_t>(y) * picture.width + x];
}

void set_pixel(Picture& picture, int x, int y, uint8_t value)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    picture.pixels[static_cast<size_t>(y) * picture.width + x] = value;
}

Picture mirrored_left_right(const Picture& picture, std::string name)
{
    Picture mirror = picture;
    mirror.name = std::move(name);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            set_pixel(mirror, picture.width - 1 - x, y, pixel_at(picture, x, y));
    return mirror;
}

// A character outside the legend is a typing mistake in a sprite: stop loudly
// rather than write a picture with a hole in it.
void paint_grid(Picture& picture, int x, int y, const std::vector<std::string_view>& rows,
                std::string_view legend)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            char symbol = rows[row][column];
            if (symbol == ' ') continue;
            size_t index = legend.find(symbol);
            if (index == std::string_view::npos) {
                std::fprintf(stderr, "make_images: %s: '%c' is not in the legend \"%.*s\"\n",
                             picture.name.c_str(), symbol, static_cast<int>(legend.size()), legend.data());
                std::exit(1);
            }
            set_pixel(picture, x + static_cast<int>(column), y + static_cast<int>(row),
                      static_cast<uint8_t>(index));
        }
    }
}

std::vector<std::string_view> grid_part(const Picture& picture, const std::vector<std::string_view>& rows,
                                        size_t count, size_t index)
{
    std::vector<std::string_view> part;
    for (std::string_view row : rows) {
        size_t width = (row.size() + 1) / count - 1;
        bool parted = row.size() == count * (width + 1) - 1;
        for (size_t gap = width; parted && gap < row.size(); gap += width + 1) parted = row[gap] == ' ';
        if (!parted) {
            std::fprintf(stderr, "make_images: %s: a grid row is not %zu parts one blank apart\n",
                         picture.name.c_str(), count);
            std::exit(1);
        }
        part.push_back(row.substr(index * (width + 1), width));
    }
    return part;
}

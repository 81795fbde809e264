// An indexed picture as the tool draws it: pixel values index its own colour table.
#pragma once
#include "display/dib.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    int bits = 8;
    std::vector<Rgb> colours;
    std::vector<uint8_t> pixels; // row-major, top row first
};

Picture make_picture(std::string name, int width, int height, int bits, std::vector<Rgb> colours);
uint8_t pixel_at(const Picture& picture, int x, int y);
void set_pixel(Picture& picture, int x, int y, uint8_t value);
Picture mirrored_left_right(const Picture& picture, std::string name);

// Paints a character grid at (x, y): each character is one pixel, its position in
// the legend is the colour index, and a blank leaves the pixel as it was.
void paint_grid(Picture& picture, int x, int y, const std::vector<std::string_view>& rows,
                std::string_view legend);

// Part `index` of a grid whose rows hold `count` parts of one width side by side,
// one blank column apart (a sprite's poses, a row of glyphs). A row of another
// shape ends the program with a message naming the picture.
std::vector<std::string_view> grid_part(const Picture& picture, const std::vector<std::string_view>& rows,
                                        size_t count, size_t index);

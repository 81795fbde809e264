// The icon file layout: ICONDIR, one ICONDIRENTRY per image, then each image: below
// 256 pixels a 32-bit DIB of doubled height (BGRA rows with alpha, then the 1-bit AND
// mask for programs that ignore alpha), at 256 a PNG, as Windows keeps its large ones.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct Rgb;

struct IconImage {
    int size = 0;                 // square
    std::vector<uint8_t> colours; // standard 16-colour indices, top row first
    std::vector<uint8_t> opaque;  // 1 where the icon is drawn, 0 where it is transparent
};

const std::array<Rgb, 16>& standard_16_colours();
// RGBA, top row first; transparent pixels are 0, 0, 0, 0.
std::vector<uint8_t> icon_rgba(const IconImage& image);
std::vector<uint8_t> encode_icon_image(const IconImage& image);
std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images);

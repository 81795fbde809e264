// The icon file layout: ICONDIR, one ICONDIRENTRY per image, then each image as a
// 4-bit DIB of doubled height (colour bits, then the 1-bit AND mask).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct Rgb;

struct IconImage {
    int size = 0;                 // square: 32 or 16
    std::vector<uint8_t> colours; // standard 16-colour indices, top row first
    std::vector<uint8_t> opaque;  // 1 where the icon is drawn, 0 where it is transparent
};

const std::array<Rgb, 16>& standard_16_colours();
std::vector<uint8_t> encode_icon_image(const IconImage& image);
std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images);

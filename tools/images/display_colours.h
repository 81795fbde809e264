// How the intro will show an image: the screen palette built from the logo's
// colour table, and each image colour's nearest entry in it.
#pragma once
#include "tools/images/picture.h"

#include <array>
#include <cstdint>

using ScreenPalette = std::array<Rgb, 256>;

ScreenPalette screen_palette_from_logo(const Picture& logo);
// Lowest index of an exact match, else the nearest by squared distance (lowest on ties).
uint8_t nearest_screen_index(const ScreenPalette& palette, Rgb colour);

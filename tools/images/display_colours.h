// How the intro will show an image: the display palette built from the logo's
// colour table by the intro's own rule.
#pragma once
#include "display/palette_rule.h"
#include "tools/images/picture.h"

#include <array>

using ScreenPalette = std::array<PaletteEntry, 256>;

ScreenPalette screen_palette_from_logo(const Picture& logo);
Rgb entry_colour(const PaletteEntry& entry);

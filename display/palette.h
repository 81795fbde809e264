// The display palette and the palettes of images, read from their colour tables by
// the palette's rule (palette_rule.h).
#pragma once
#include "display/palette_rule.h"
#include "platform/i_surface.h"

#include <cstdint>

// Creates `display_palette` with display_palette_entries and attaches it; the creation's result.
int32_t create_display_palette();
// The named image's colour table over the default, as a palette without the full
// 256 holds it (entries 0 and 255 stay black and white).
void image_palette_entries(const char* name, PaletteEntry entries[256]);
// The display palette's entries: the logo's as image_palette_entries gives them,
// with the fixed entries over them. Every picture in the intro's colours uses these.
void display_palette_entries(PaletteEntry entries[256]);
// A palette object made without the full 256, with image_palette_entries.
Palette* load_palette_from_image(const char* name);

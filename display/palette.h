// The display palette and the rule by which image colours become its indices.
#pragma once
#include "display/dib.h"
#include "platform/i_surface.h"

#include <cstdint>

// Creates `display_palette` with display_palette_entries and attaches it; the creation's result.
int32_t create_display_palette();
// Entry i: red ((i >> 5) & 7) * 255 / 7, green ((i >> 2) & 7) * 255 / 7, blue (i & 3) * 85.
void default_palette(PaletteEntry entries[256]);
// The entries the scene relies on, written over what the logo's colour table gave.
void apply_fixed_entries(PaletteEntry entries[256]);
// The named image's colour table over the default, as a palette without the full
// 256 holds it (entries 0 and 255 stay black and white).
void image_palette_entries(const char* name, PaletteEntry entries[256]);
// The display palette's entries: the logo's as image_palette_entries gives them,
// with the fixed entries over them. Every picture in the intro's colours uses these.
void display_palette_entries(PaletteEntry entries[256]);
// A palette object made without the full 256, with image_palette_entries.
Palette* load_palette_from_image(const char* name);
// The lowest index holding exactly that colour, else the nearest by squared distance
// (the lowest index among equals).
uint8_t nearest_palette_index(const PaletteEntry entries[256], Rgb colour);

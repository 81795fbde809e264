// The display palette's rule: the default entries, an image's colour table over
// them, the entries the scene draws with by number, and the entry an image colour
// becomes. Pure memory code, so that the picture maker shows the pictures as the
// intro does.
#pragma once
#include "display/dib.h"
#include "platform/i_surface.h"

#include <cstdint>

constexpr uint8_t writer_background = 250; // the writer's page
constexpr uint8_t background_index = 251;  // the scene's background
// The background's colour, also the ground of the fish and bubble pictures, their key.
constexpr Rgb scene_blue{15, 10, 100};

// Entry i: red ((i >> 5) & 7) * 255 / 7, green ((i >> 2) & 7) * 255 / 7, blue (i & 3) * 85.
void default_palette(PaletteEntry entries[256]);
// The entries the scene relies on, written over what the logo's colour table gave.
void apply_fixed_entries(PaletteEntry entries[256]);
// An image's colour table (its first `count` entries, at most 256) over the default,
// as a palette without the full 256 holds it (entries 0 and 255 stay black and white).
void image_palette_from_table(const PaletteEntry* table, int32_t count, PaletteEntry entries[256]);
// The display palette from the logo's colour table: the image palette with the
// fixed entries over it.
void display_palette_from_table(const PaletteEntry* table, int32_t count, PaletteEntry entries[256]);
// The lowest index holding exactly that colour, else the nearest by squared distance
// (the lowest index among equals).
uint8_t nearest_palette_index(const PaletteEntry entries[256], Rgb colour);

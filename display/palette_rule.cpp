/*
 * Builds 256-entry palettes in layers and finds the entry closest to a colour. Later layers win:
 * the default first, then the image's table, the system entries, and for the display palette the
 * fixed scene entries.
 */
#include "display/palette_rule.h"

void default_palette(PaletteEntry entries[256])
{
    // Three bits of red, three of green, two of blue: entry 251 (binary 111 110 11) gives 255,
    // 218, 255.
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7), static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7),
                      static_cast<uint8_t>((i & 3) * 85), 0};
}

void apply_fixed_entries(PaletteEntry entries[256])
{
    // Replaces the colour only; the entry's flags stay as the table left them.
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) { entries[i] = {r, g, b, entries[i].flags}; };
    set(64, 100, 200, 150);  // one ring band of the moire
    set(128, 75, 125, 100);  // two ring bands on top of each other
    set(writer_background, 200, 100, 150);
    set(background_index, scene_blue.red, scene_blue.green, scene_blue.blue);
}

void image_palette_from_table(const PaletteEntry* table, int32_t count, PaletteEntry entries[256])
{
    default_palette(entries);
    for (int32_t i = 0; i < count && i < 256; ++i) entries[i] = table[i];
    // Has to follow the copy, or the image's own entries 0 and 255 would remain.
    keep_system_entries(entries);
}

void display_palette_from_table(const PaletteEntry* table, int32_t count, PaletteEntry entries[256])
{
    image_palette_from_table(table, count, entries);
    apply_fixed_entries(entries);
}

uint8_t nearest_palette_index(const PaletteEntry entries[256], Rgb colour)
{
    int best = 0;
    int32_t best_distance = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        int32_t dr = entries[i].red - colour.red, dg = entries[i].green - colour.green, db = entries[i].blue - colour.blue;
        int32_t distance = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest index wins a tie.
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

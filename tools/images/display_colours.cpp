#include "tools/images/display_colours.h"

ScreenPalette screen_palette_from_logo(const Picture& logo)
{
    PaletteEntry table[256] = {};
    int32_t count = logo.colours.size() < 256 ? static_cast<int32_t>(logo.colours.size()) : 256;
    for (int32_t i = 0; i < count; ++i) table[i] = {logo.colours[i].red, logo.colours[i].green, logo.colours[i].blue, 0};
    ScreenPalette palette;
    display_palette_from_table(table, count, palette.data());
    return palette;
}

Rgb entry_colour(const PaletteEntry& entry)
{
    return {entry.red, entry.green, entry.blue};
}

#include "tools/images/display_colours.h"

namespace {

Rgb default_332(int i)
{
    return {static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7), static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7),
            static_cast<uint8_t>((i & 3) * 85)};
}

} // namespace

ScreenPalette screen_palette_from_logo(const Picture& logo)
{
    ScreenPalette palette;
    for (int i = 0; i < 256; ++i) palette[i] = default_332(i);
    for (size_t i = 1; i < logo.colours.size() && i < 255; ++i) palette[i] = logo.colours[i];
    palette[0] = {0, 0, 0};
    palette[255] = {255, 255, 255};
    palette[64] = {100, 200, 150};
    palette[128] = {75, 125, 100};
    palette[250] = {200, 100, 150};
    palette[251] = {15, 10, 100};
    return palette;
}

uint8_t nearest_screen_index(const ScreenPalette& palette, Rgb colour)
{
    int best = 0;
    int best_distance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int dr = palette[i].red - colour.red;
        int dg = palette[i].green - colour.green;
        int db = palette[i].blue - colour.blue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

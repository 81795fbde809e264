#include "app/page_screens.h"
#include "display/dib.h"
#include "display/palette.h"
#include "effects/scroller.h"
#include "platform/i_resource.h"
#include "platform/web/web_canvas.h"

#include <emscripten.h>

#include <cstring>

namespace {

constexpr int32_t width = 640;
constexpr int32_t height = 480;
constexpr int32_t text_scale = 2;
constexpr int32_t glyph_advance = 15 * text_scale; // a glyph and a blank column, as the scroller sets them
constexpr uint8_t background = background_index;
constexpr uint8_t key = 0; // the font's transparent index

struct ScreenPicture {
    Surface frame;
    Palette palette;
    Bitmap font;
    uint8_t font_indices[256]; // the font's colours as display indices
};

ScreenPicture picture;

// The page tells whether the screen is touched rather than clicked.
EM_JS(int, web_touch_device, (), { return Module['marivaneTouch'] ? 1 : 0; });

// The intro's display palette.
void build_palette()
{
    PaletteEntry entries[256];
    display_palette_entries(entries);
    picture.palette.allow_256 = true;
    i_set_palette_entries(&picture.palette, entries);
}

bool load_font()
{
    ResourceData resource{};
    if (!i_find_resource(resource_bitmap, "FONT", &resource)) return false;
    if (!decode_dib(resource.data, resource.size, picture.font)) return false;
    for (int32_t i = 0; i < 256; ++i)
        picture.font_indices[i] = nearest_palette_index(picture.palette.entries, picture.font.colours[i]);
    return true;
}

void plot(int32_t x, int32_t y, uint8_t index)
{
    if (x >= 0 && x < width && y >= 0 && y < height) picture.frame.pixels[static_cast<size_t>(y) * width + x] = index;
}

void draw_glyph(char character, int32_t left, int32_t top)
{
    Rect glyph = glyph_rect(static_cast<unsigned char>(character));
    for (int32_t y = glyph.top; y < glyph.bottom; ++y) {
        for (int32_t x = glyph.left; x < glyph.right; ++x) {
            if (x >= picture.font.width || y >= picture.font.height) continue;
            uint8_t index = picture.font_indices[picture.font.pixels[static_cast<size_t>(y) * picture.font.width + x]];
            if (index == key) continue;
            for (int32_t dy = 0; dy < text_scale; ++dy)
                for (int32_t dx = 0; dx < text_scale; ++dx)
                    plot(left + (x - glyph.left) * text_scale + dx, top + (y - glyph.top) * text_scale + dy, index);
        }
    }
}

// Centred; the font has capitals, digits and punctuation only.
void draw_text(const char* text, int32_t top)
{
    int32_t length = static_cast<int32_t>(std::strlen(text));
    int32_t left = (width - length * glyph_advance) / 2;
    for (int32_t i = 0; i < length; ++i)
        if (text[i] > ' ' && text[i] <= '[') draw_glyph(text[i], left + i * glyph_advance, top);
}

} // namespace

bool draw_web_screen(WebScreen screen)
{
    picture.frame.width = width;
    picture.frame.height = height;
    picture.frame.pitch = width;
    picture.frame.pixels.assign(static_cast<size_t>(width) * height, background);
    build_palette();
    if (!load_font()) return false;
    bool touch = web_touch_device() != 0;
    if (screen == WebScreen::start) {
        draw_text("MARIVANE", 150);
        draw_text(touch ? "TAP TO START" : "CLICK TO START", 300);
    } else {
        draw_text("THE END", 150);
        draw_text(touch ? "TAP TO WATCH AGAIN" : "CLICK TO WATCH AGAIN", 300);
    }
    return web_canvas_show(picture.frame, picture.palette);
}

extern "C" {

// For the page: the start screen before the intro has run.
EMSCRIPTEN_KEEPALIVE int web_draw_screen(int screen)
{
    return draw_web_screen(screen == 1 ? WebScreen::end : WebScreen::start) ? 1 : 0;
}

} // extern "C"

#include "effects/scroller.h"
#include "display/display.h"
#include "effects/waves.h"

// Blank at both ends, so that the restart at the '#' cannot be seen.
const char scroll_text[scroll_text_length + 5] =
    "                      "
    "WELCOME, DEAR VIEWERS, TO MARIVANE, A TINY INTRO FROM OZINAR AND TERVIL.  "
    "CODE AND SPIRALS BY TERVIL. PICTURES, FONT AND FISH BY OZINAR. THE TUNE WAS "
    "TRACKED BY BOTH OF US ON WARM SUMMER NIGHTS.   "
    "FINISHED ON 26/7/1999 AFTER TOO MUCH TEA.  "
    "LEAN BACK, WATCH THE BUBBLES RISE AND THE FISH GO BY. PRESS ESCAPE TO QUIT."
    "                             "
    "#    ";

ScrollerState scroller;

namespace {

constexpr char end_marker = '#';

void draw_cell(int32_t cell, char character)
{
    blit_to_surface(display.scroll_surface, scroll_cell_width * cell, 0, display.font_surface,
                    glyph_rect(static_cast<unsigned char>(character)), false);
}

// Every cell moves one character on, so with the window back at column 0 the text
// stands exactly one pixel further left than in the frame before.
void rebuild_strip()
{
    for (int32_t cell = 0; cell < scroll_cells - 1; ++cell) draw_cell(cell, scroll_text[scroller.scroll_index + cell]);
    char last = scroll_text[scroller.scroll_index + scroll_cells - 1];
    if (last == end_marker) {
        last = scroll_text[0];
        scroller.scroll_index = 0;
    }
    draw_cell(scroll_cells - 1, last);
    ++scroller.scroll_index;
    scroller.scroll_pixel = 0;
}

} // namespace

// The font's glyphs stand in two rows of 30 from the space on, each 14 x 7.
Rect glyph_rect(int32_t code)
{
    constexpr int32_t glyph_width = 14, glyph_height = 7, glyphs_per_row = 30;
    const int32_t glyph = code - 32;
    if (code <= 61) return Rect{glyph_width * glyph, 0, glyph_width * glyph + glyph_width, glyph_height};
    const int32_t column = glyph - glyphs_per_row;
    return Rect{glyph_width * column, glyph_height, glyph_width * column + glyph_width, 2 * glyph_height};
}

void clear_scroller()
{
    fill_rect(display.scroll_surface, nullptr, 0);
}

void draw_scroller()
{
    if (scroller.scroll_pixel == scroll_cell_width - 1)
        rebuild_strip();
    else
        ++scroller.scroll_pixel;
    const int32_t row = scroll_band_row + wave128_16[scroller.scroll_wave_index];
    blit_to_back(0, row, display.scroll_surface, Rect{scroller.scroll_pixel, 0, scroller.scroll_pixel + scroll_band_width, 8}, true);
    scroller.scroll_wave_index = (scroller.scroll_wave_index + 1) & 127;
}

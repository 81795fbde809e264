// The scroller: the text's form, the rebuild rhythm, the restart at the '#', the glyph
// layout, and a band that moves exactly one pixel a frame across all of it.
#include "effects_fixture.h"

#include <cstring>
#include <string>

namespace {

struct ScrollerTest : SceneTest {};

// The character shown in a strip cell, by the stand-in font's codes.
char cell_character(int32_t cell)
{
    return static_cast<char>(pixel(display.scroll_surface, 15 * cell, 0));
}

int32_t band_row()
{
    return 300 + wave128_16[scroller.scroll_wave_index];
}

} // namespace

TEST(ScrollText, Form)
{
    const std::string text(scroll_text, scroll_text_length);
    EXPECT_EQ(std::strlen(scroll_text), 371u);
    EXPECT_EQ(text.find('#'), 366u);
    EXPECT_EQ(std::string(scroll_text + 367), "    ");
    EXPECT_EQ(text.substr(0, 22), std::string(22, ' '));
    EXPECT_EQ(text.substr(337, 29), std::string(29, ' '));
    const std::string message = text.substr(22, 315);
    EXPECT_NE(message.front(), ' ');
    EXPECT_NE(message.back(), ' ');
    EXPECT_EQ(message.find_first_not_of(" ,-./12679ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    // Single spaces between words, and exactly three longer gaps of two or three.
    size_t gaps = 0;
    for (size_t at = message.find("  "); at != std::string::npos; at = message.find("  ", at)) {
        size_t end = message.find_first_not_of(' ', at);
        ++gaps;
        EXPECT_LE(end - at, 3u) << "at " << at;
        at = end;
    }
    EXPECT_EQ(gaps, 3u);
}

TEST(GlyphRect, FontLayout)
{
    struct Case {
        char character;
        Rect rect;
    };
    const Case cases[] = {
        {' ', {0, 0, 14, 7}},
        {'0', {224, 0, 238, 7}},
        {'=', {406, 0, 420, 7}},
        {'>', {0, 7, 14, 14}},
        {'A', {42, 7, 56, 14}},
        {'[', {406, 7, 420, 14}},
    };
    for (const Case& c : cases) {
        Rect r = glyph_rect(c.character);
        EXPECT_EQ(r.left, c.rect.left) << c.character;
        EXPECT_EQ(r.top, c.rect.top) << c.character;
        EXPECT_EQ(r.right, c.rect.right) << c.character;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.character;
    }
}

TEST_F(ScrollerTest, RebuildsEveryFifteenFrames)
{
    struct Call {
        int32_t number;
        int32_t pixel, index;
    };
    const Call calls[] = {{1, 0, 1}, {2, 1, 1}, {15, 14, 1}, {16, 0, 2}, {17, 1, 2}, {31, 0, 3}};
    int32_t made = 0;
    for (const Call& c : calls) {
        while (made < c.number) {
            draw_scroller();
            ++made;
        }
        EXPECT_EQ(scroller.scroll_pixel, c.pixel) << "call " << c.number;
        EXPECT_EQ(scroller.scroll_index, c.index) << "call " << c.number;
    }
    for (int32_t cell = 0; cell < scroll_cells; ++cell) EXPECT_EQ(cell_character(cell), ' ') << "cell " << cell;
}

TEST_F(ScrollerTest, WindowComesFromTheStripAtTheBandRow)
{
    // A recognisable strip; no rebuild is due at scroller.scroll_pixel 3.
    Surface* strip = display.scroll_surface;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 290; ++x) pixel(strip, x, y) = static_cast<uint8_t>(1 + (x + 3 * y) % 240);
    pixel(strip, 100, 2) = 0; // transparent
    scroller.scroll_pixel = 3;
    const int32_t row = band_row();
    EXPECT_EQ(row, 300 + wave128_16[43]);
    draw_scroller();
    Drawn d = drawn_on_back();
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.right, 254);
    EXPECT_EQ(d.top, row);
    EXPECT_EQ(d.bottom, row + 7);
    EXPECT_EQ(d.count, 255u * 8u - 1u);
    EXPECT_EQ(pixel(display.back_buffer, 0, row), pixel(strip, 4, 0));
    EXPECT_EQ(pixel(display.back_buffer, 254, row + 7), pixel(strip, 258, 7));
    EXPECT_EQ(pixel(display.back_buffer, 96, row + 2), sentinel);
}

TEST_F(ScrollerTest, WaveIndexWraps)
{
    scroller.scroll_wave_index = 127;
    draw_scroller();
    EXPECT_EQ(scroller.scroll_wave_index, 0);
}

TEST_F(ScrollerTest, FirstMessageCharacterArrivesAtIndexFive)
{
    int32_t index_at_arrival = -1;
    for (int32_t rebuild = 0; rebuild < 30 && index_at_arrival < 0; ++rebuild) {
        scroller.scroll_pixel = 14;
        const int32_t index = scroller.scroll_index;
        draw_scroller();
        if (cell_character(17) != ' ') index_at_arrival = index;
    }
    EXPECT_EQ(index_at_arrival, 5);
    EXPECT_EQ(cell_character(17), scroll_text[22]);
}

TEST_F(ScrollerTest, RestartAtTheEndMarker)
{
    scroller.scroll_index = 349;
    draw_scroller();
    for (int32_t cell = 0; cell < 17; ++cell) EXPECT_EQ(cell_character(cell), scroll_text[349 + cell]);
    EXPECT_EQ(cell_character(17), scroll_text[0]);
    EXPECT_EQ(scroller.scroll_index, 1);
    scroller.scroll_pixel = 14;
    draw_scroller();
    for (int32_t cell = 0; cell < scroll_cells; ++cell) EXPECT_EQ(cell_character(cell), scroll_text[1 + cell]);
    EXPECT_EQ(scroller.scroll_index, 2);
}

TEST_F(ScrollerTest, BandMovesOnePixelPerFrameThroughTheRestart)
{
    // Every frame's band is the previous one moved left by a pixel, across rebuilds
    // and the restart; the '#' never shows. A little over one pass of the text.
    constexpr int32_t frames = 15 * 360;
    std::vector<uint8_t> previous(255 * 8), band(255 * 8);
    Surface* back = display.back_buffer;
    size_t mismatched_frames = 0;
    bool marker_seen = false;
    bool restarted = false;
    for (int32_t frame = 1; frame <= frames; ++frame) {
        const int32_t row = band_row();
        const int32_t index_before = scroller.scroll_index;
        clear_back_buffer_to_sentinel();
        draw_scroller();
        restarted = restarted || scroller.scroll_index < index_before;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 255; ++x) {
                band[y * 255 + x] = pixel(back, x, row + y);
                marker_seen = marker_seen || band[y * 255 + x] == '#';
            }
        if (frame > 1) {
            bool same = true;
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 254; ++x) same = same && band[y * 255 + x] == previous[y * 255 + x + 1];
            mismatched_frames += !same;
        }
        previous.swap(band);
    }
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(marker_seen);
    EXPECT_EQ(mismatched_frames, 0u);
}

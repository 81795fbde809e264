// The fast paths of the software surfaces: keyed and opaque copies of every width,
// blocks and words and their tails, and the palette conversion by pairs of pixels.
#include "platform/i_surface.h"
#include "platform/shared/soft/convert.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

namespace {

constexpr uint8_t key = 7;

struct Surfaces {
    Surface* source = nullptr;
    Surface* target = nullptr;
    Surfaces()
    {
        EXPECT_EQ(i_create_surface(120, 6, &source), draw_ok);
        EXPECT_EQ(i_create_surface(130, 8, &target), draw_ok);
        i_set_colour_key(source, key);
    }
    ~Surfaces()
    {
        i_release_surface(source);
        i_release_surface(target);
    }
};

// Deterministic noise in which about one pixel in three is the key; or, as in a
// sprite, runs of 64 that are all key, all ink or that noise, so that whole blocks
// are clear or solid.
void fill_noise(Surface* surface, uint32_t seed, bool with_keys, bool in_runs = false)
{
    for (size_t i = 0; i < surface->pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t value = static_cast<uint8_t>(seed >> 24);
        const size_t run = (i % static_cast<size_t>(surface->pitch)) / 64 % 3;
        if (in_runs && run < 2)
            surface->pixels[i] = run == 0 ? key : static_cast<uint8_t>(value | 8);
        else
            surface->pixels[i] = with_keys && value % 3 == 0 ? key : value;
    }
}

} // namespace

TEST(FastCopies, EveryWidthCopiesExactlyItsRectangle)
{
    Surfaces s;
    // Widths around the 8-pixel words and the 16- and 32-pixel blocks, at offsets
    // that put the rows out of step with them.
    for (int32_t width = 1; width <= 110; ++width) {
        for (int32_t offset : {0, 1, 5}) {
            for (bool keyed : {true, false}) {
                for (bool runs : {false, true}) {
                    fill_noise(s.source, 17u * width + offset, true, runs);
                    fill_noise(s.target, 31u * width + offset, false);
                    const std::vector<uint8_t> before = s.target->pixels;
                    const Rect rect{offset, 1, offset + width, 5};
                    const int32_t x = 3 + offset, y = 2;
                    ASSERT_EQ(i_blt_fast(s.target, x, y, s.source, rect, keyed), draw_ok);
                    for (int32_t ty = 0; ty < s.target->height; ++ty)
                        for (int32_t tx = 0; tx < s.target->width; ++tx) {
                            const size_t at = static_cast<size_t>(ty) * s.target->pitch + tx;
                            uint8_t expected = before[at];
                            const bool inside = tx >= x && tx < x + width && ty >= y && ty < y + 4;
                            if (inside) {
                                const uint8_t from = s.source->pixels[static_cast<size_t>(ty - y + 1) * s.source->pitch +
                                                                      (tx - x + offset)];
                                if (!keyed || from != key) expected = from;
                            }
                            ASSERT_EQ(s.target->pixels[at], expected)
                                << "width " << width << " offset " << offset << (keyed ? " keyed" : " opaque")
                                << (runs ? " runs" : " noise") << " at (" << tx << ", " << ty << ")";
                        }
                }
            }
        }
    }
}

namespace {

uint32_t argb(const PaletteEntry& e)
{
    return 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
}

struct PaletteHolder {
    Palette* palette = nullptr;
    PaletteHolder()
    {
        PaletteEntry entries[256];
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
        EXPECT_EQ(i_create_palette(entries, true, &palette), draw_ok);
    }
    ~PaletteHolder() { i_release_palette(palette); }
};

ColourTable table; // 512 KB: not on the stack

} // namespace

TEST(Conversion, EveryPairOfNeighboursGetsItsOwnColours)
{
    PaletteHolder p;
    update_colour_table(table, *p.palette);
    // All 65536 (left, right) pairs side by side, at even and at odd columns.
    for (int32_t shift : {0, 1}) {
        const int32_t width = 2 * 65536 + shift;
        std::vector<uint8_t> indices(static_cast<size_t>(width), 99);
        for (uint32_t k = 0; k < 65536; ++k) {
            indices[shift + 2 * k] = static_cast<uint8_t>(k & 255);
            indices[shift + 2 * k + 1] = static_cast<uint8_t>(k >> 8);
        }
        std::vector<uint32_t> texels(static_cast<size_t>(width));
        convert_indices(indices.data(), width, width, 1, table, reinterpret_cast<uint8_t*>(texels.data()), width * 4);
        for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(texels[x], argb(p.palette->entries[indices[x]])) << "column " << x << " shift " << shift;
    }
}

TEST(Conversion, RowsOfEveryWidthStayInsideTheirPitch)
{
    PaletteHolder p;
    update_colour_table(table, *p.palette);
    constexpr uint32_t untouched = 0x12345678u;
    for (int32_t width = 1; width <= 40; ++width) {
        const int32_t height = 3, index_pitch = width + 5, texel_pitch = 4 * (width + 3);
        std::vector<uint8_t> indices(static_cast<size_t>(index_pitch) * height);
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 37 + width);
        std::vector<uint32_t> texels(static_cast<size_t>(texel_pitch / 4) * height, untouched);
        convert_indices(indices.data(), index_pitch, width, height, table, reinterpret_cast<uint8_t*>(texels.data()),
                        texel_pitch);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < texel_pitch / 4; ++x) {
                const uint32_t got = texels[static_cast<size_t>(y) * (texel_pitch / 4) + x];
                const uint32_t expected = x < width ? argb(p.palette->entries[indices[y * index_pitch + x]]) : untouched;
                ASSERT_EQ(got, expected) << "width " << width << " at (" << x << ", " << y << ")";
            }
    }
}

// Runs of one index take a shortcut; one different pixel anywhere in a run, or a run
// cut by the row's end, must still show in its own colour.
TEST(Conversion, RunsOfOneIndexKeepEveryDifferentPixel)
{
    PaletteHolder p;
    update_colour_table(table, *p.palette);
    constexpr int32_t width = 100; // three blocks of 32 and a tail
    std::vector<uint8_t> indices(width);
    std::vector<uint32_t> texels(width);
    for (int32_t odd = -1; odd < width; ++odd) {
        std::fill(indices.begin(), indices.end(), uint8_t{251});
        if (odd >= 0) indices[odd] = 7;
        convert_indices(indices.data(), width, width, 1, table, reinterpret_cast<uint8_t*>(texels.data()), width * 4);
        for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(texels[x], argb(p.palette->entries[indices[x]])) << "column " << x << " odd pixel " << odd;
    }
}

TEST(Conversion, APaletteWriteShowsAtTheNextConversion)
{
    PaletteHolder p;
    const uint8_t pixels[2] = {3, 200};
    uint32_t texels[2];
    update_colour_table(table, *p.palette);
    convert_indices(pixels, 2, 2, 1, table, reinterpret_cast<uint8_t*>(texels), 8);
    PaletteEntry entries[256];
    i_get_palette_entries(p.palette, entries);
    entries[200] = {1, 2, 3, 0};
    i_set_palette_entries(p.palette, entries);
    update_colour_table(table, *p.palette);
    convert_indices(pixels, 2, 2, 1, table, reinterpret_cast<uint8_t*>(texels), 8);
    EXPECT_EQ(texels[0], argb(entries[3]));
    EXPECT_EQ(texels[1], 0xFF010203u);
}

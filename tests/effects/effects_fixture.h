// A display with small stand-in pictures whose pixels say where they came from, and
// every effect back at its start values.
#pragma once
#include "display/display.h"
#include "effects/bubbles.h"
#include "effects/fish.h"
#include "effects/moire.h"
#include "effects/scroller.h"
#include "effects/waves.h"
#include "effects/writer.h"
#include "platform/headless/headless.h"
#include "platform/i_random.h"
#include "platform/i_timer.h"

#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

#include "drawn_box.h"

constexpr uint8_t sentinel = 251; // what the back buffer holds before an effect draws

// The values every effect has when the program loads.
inline void reset_effects_state()
{
    moire = {};
    bubbles = {};
    fish = fish_at_start;
    scroller = {};
    writer = {};
}

// The random state after `draws` more calls of the generator from `state`.
inline uint32_t random_state_after(uint32_t state, int draws)
{
    uint32_t saved = random_state;
    random_state = state;
    for (int i = 0; i < draws; ++i) i_rand();
    uint32_t result = random_state;
    random_state = saved;
    return result;
}

// The next `count` values the generator would give from `state`.
inline std::vector<int32_t> next_draws(uint32_t state, int count)
{
    uint32_t saved = random_state;
    random_state = state;
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(i_rand());
    random_state = saved;
    return values;
}

inline uint8_t& pixel(Surface* surface, int32_t x, int32_t y)
{
    return surface->pixels[static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(x)];
}

inline Surface* make_surface(int32_t width, int32_t height)
{
    Surface* surface = nullptr;
    EXPECT_EQ(i_create_surface(width, height, &surface), draw_ok);
    i_set_colour_key(surface, 0);
    return surface;
}

struct SceneTest : ::testing::Test {
    void SetUp() override
    {
        headless_reset();
        headless.quiet = true;
        ASSERT_EQ(create_display().message, nullptr);
        build_wave_tables();
        build_spiral();
        reset_effects_state();
        i_set_colour_key(display.scroll_surface, 0);
        i_set_colour_key(display.writer_surface, 0);
        make_font();
        make_bubbles();
        make_fish();
        display.ring_surface = make_surface(640, 480);
        clear_back_buffer_to_sentinel();
    }
    void TearDown() override { release_display(); }

    // Every pixel of a glyph holds the glyph's character code.
    static void make_font()
    {
        Surface* font = make_surface(420, 14);
        for (int32_t y = 0; y < 14; ++y)
            for (int32_t x = 0; x < 420; ++x) pixel(font, x, y) = static_cast<uint8_t>(32 + x / 14 + 30 * (y / 7));
        display.font_surface = font;
    }
    // A bubble pixel holds 1 + its image row.
    static void make_bubbles()
    {
        for (int32_t size_class = 0; size_class < bubble_sizes; ++size_class) {
            int32_t size = 8 << size_class;
            Surface* bubble = make_surface(size, size);
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x) pixel(bubble, x, y) = static_cast<uint8_t>(1 + y);
            display.bubble_surface[size_class] = bubble;
        }
    }
    // A fish pixel holds 1 + its image column, 129 + it in the left-facing pictures.
    static void make_fish()
    {
        for (int32_t i = 0; i < fish_species_count; ++i) {
            for (bool left : {false, true}) {
                Surface* image = make_surface(126, fish_species[i].height);
                for (int32_t y = 0; y < image->height; ++y)
                    for (int32_t x = 0; x < 126; ++x) pixel(image, x, y) = static_cast<uint8_t>((left ? 129 : 1) + x);
                display.fish_surface[left ? fish_species[i].left_image : fish_species[i].right_image] = image;
            }
        }
    }
    static void clear_back_buffer_to_sentinel()
    {
        std::fill(display.back_buffer->pixels.begin(), display.back_buffer->pixels.end(), sentinel);
    }
};

// What an effect left on the back buffer: the changed pixels' bounding box and count.
inline Drawn drawn_on_back()
{
    Surface* back = display.back_buffer;
    return drawn_pixels(back->pixels.data(), back->width, back->height, back->pitch, sentinel);
}

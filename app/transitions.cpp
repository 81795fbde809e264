#include "app/transitions.h"
#include "app/frame.h"
#include "app/window.h"
#include "display/display.h"
#include "music/music.h"

OpeningState opening;
FadeState fade;
LogoSlideState logo_slide;
TagSlideState tag_slide;

namespace {

constexpr uint8_t white = 255;
constexpr uint8_t black = 0;
// The sliding images: each one's size and the row its top stands on.
struct SlidingImage {
    int32_t width, height, top;
};
constexpr SlidingImage logo_image{96, 472, 4};
constexpr SlidingImage tag_image{31, 14, 466};

// A white line grows from the middle of where the moire window will stand.
void opening_line_step()
{
    int32_t c = opening.opening_count;
    Rect line{384 - c, 341, 385 + c, 342};
    opening.opening_count = c + 1;
    if (opening.opening_count >= 129) {
        opening.opening_line_stage = false;
        opening.opening_count = 0;
    }
    fill_rect(display.back_buffer, &line, white);
}

// Then a white-edged black box opens from that line; its last step starts the show.
void opening_box_step()
{
    int32_t c = opening.opening_count;
    Rect outer{255, 341 - c, 512, 342 + c};
    Rect inner{256, 342 - c, 511, 341 + c};
    opening.opening_count = c + 1;
    if (opening.opening_count >= 91) {
        IntroPhase = Show;
        music_play();
    }
    fill_rect(display.back_buffer, &outer, white);
    fill_rect(display.back_buffer, &inner, black);
}

uint8_t darken(uint8_t channel)
{
    return channel > 1 ? static_cast<uint8_t>(channel - 2) : channel;
}

void draw_logo(int32_t first_column)
{
    blit_to_back(0, logo_image.top, display.logo_surface, Rect{first_column, 0, logo_image.width, logo_image.height},
                 true);
}

} // namespace

void draw_opening()
{
    if (opening.opening_line_stage)
        opening_line_step();
    else
        opening_box_step();
}

void fade_out_step()
{
    int32_t n = fade.fade_count;
    music_set_volume(static_cast<uint32_t>(64 - n / 4));
    PaletteEntry entries[256];
    read_palette(entries);
    for (PaletteEntry& e : entries) {
        e.red = darken(e.red);
        e.green = darken(e.green);
        e.blue = darken(e.blue);
    }
    write_palette(entries);
    fade.fade_count = n + fade_step;
    if (fade.fade_count >= fade_end) post_close_request();
}

void logo_slide_in()
{
    int32_t h = logo_slide.logo_hidden_columns;
    int32_t first_column = 0;
    if (h > 1) {
        first_column = h;
        logo_slide.logo_hidden_columns = h - 2;
    }
    draw_logo(first_column);
}

void logo_slide_out()
{
    int32_t h = logo_slide.logo_hidden_columns;
    logo_slide.logo_hidden_columns = h + 2;
    draw_logo(h);
}

void tag_slide_in()
{
    uint32_t v = tag_slide.tag_visible_columns;
    Rect source{0, 0, tag_image.width, tag_image.height};
    int32_t x = 608;
    if (v < tag_image.width) {
        source.right = static_cast<int32_t>(v);
        tag_slide.tag_visible_columns = v + 1;
        x = 638 - static_cast<int32_t>(v);
    }
    blit_to_back(x, tag_image.top, display.tag_surface, source, true);
}

void tag_slide_out()
{
    uint32_t v = tag_slide.tag_visible_columns;
    if (v == 0) return;
    tag_slide.tag_visible_columns = v - 1;
    blit_to_back(640 - static_cast<int32_t>(v), tag_image.top, display.tag_surface,
                 Rect{0, 0, static_cast<int32_t>(v), tag_image.height}, true);
}

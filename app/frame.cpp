#include "app/frame.h"
#include "app/transitions.h"
#include "display/display.h"
#include "effects/bubbles.h"
#include "effects/fish.h"
#include "effects/moire.h"
#include "effects/scroller.h"
#include "effects/writer.h"

Phase IntroPhase = Opening;

namespace {

void draw_all_fish()
{
    for (int32_t species = 1; species <= 3; ++species) draw_fish(species);
}

void render_opening()
{
    clear_back_buffer();
    draw_opening();
}

// In the show the scroller passes over the logo.
void render_show()
{
    clear_back_buffer();
    draw_bubbles();
    draw_moire();
    tag_slide_in();
    logo_slide_in();
    draw_scroller();
    draw_writer_frame();
    draw_moire_frame();
    draw_writer();
    draw_all_fish();
}

// In the farewell the sliding logo covers the scroller.
void render_farewell()
{
    fade_out_step();
    clear_back_buffer();
    draw_bubbles();
    draw_moire();
    tag_slide_out();
    draw_scroller();
    logo_slide_out();
    draw_writer_frame();
    draw_moire_frame();
    draw_writer();
    draw_all_fish();
}

} // namespace

void clear_back_buffer()
{
    fill_rect(display.back_buffer, nullptr, background_index);
}

void render_frame()
{
    switch (IntroPhase) {
    case Opening: render_opening(); break;
    case Show: render_show(); break;
    case Farewell: render_farewell(); break;
    }
    present_frame();
}

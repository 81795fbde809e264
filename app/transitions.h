// The opening, the farewell fade and the two overlays that slide in and out.
// Every duration is a number of presented frames: nothing here reads a clock.
#pragma once
#include <cstdint>

struct OpeningState {
    bool opening_line_stage = true; // the line still grows; false while the box opens
    int32_t opening_count = 0;      // step within the current opening stage
};
struct FadeState {
    int32_t fade_count = 0; // twice the number of fade steps done
};
// The farewell fades by two a frame up to 255, then the intro closes: 128 frames.
constexpr int32_t fade_end = 255, fade_step = 2;
constexpr uint32_t farewell_frames = (fade_end + fade_step - 1) / fade_step;
struct LogoSlideState {
    int32_t logo_hidden_columns = 96; // logo columns from its left edge not shown
};
struct TagSlideState {
    uint32_t tag_visible_columns = 0; // tag columns from its left edge shown
};

extern OpeningState opening;
extern FadeState fade;
extern LogoSlideState logo_slide;
extern TagSlideState tag_slide;

void draw_opening();
void fade_out_step();
void logo_slide_in();
void logo_slide_out();
void tag_slide_in();
void tag_slide_out();

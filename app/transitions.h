// The opening, the farewell fade and the two overlays that slide in and out.
// Every duration is a number of presented frames: nothing here reads a clock.
#pragma once
#include <cstdint>

extern bool opening_line_stage;       // the line still grows; false while the box opens
extern int32_t opening_count;         // step within the current opening stage
extern int32_t fade_count;            // twice the number of fade steps done
extern int32_t logo_hidden_columns;   // logo columns from its left edge not shown
extern uint32_t tag_visible_columns;  // tag columns from its left edge shown

void draw_opening();
void fade_out_step();
void logo_slide_in();
void logo_slide_out();
void tag_slide_in();
void tag_slide_out();

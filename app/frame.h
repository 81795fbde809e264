// The show's phases and the composition of one frame; the call order is the layering.
#pragma once
#include "display/palette_rule.h"

#include <cstdint>

enum Phase : int32_t { Opening = 0, Show = 1, Farewell = 2 };

extern Phase IntroPhase;

void clear_back_buffer();
void render_frame();

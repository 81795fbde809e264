// The show's phases and the composition of one frame; the call order is the layering.
#pragma once
#include <cstdint>

enum Phase : int32_t { Opening = 0, Show = 1, Farewell = 2 };

extern Phase IntroPhase;

constexpr uint8_t background_index = 251;

void clear_back_buffer();
void render_frame();

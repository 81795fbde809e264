#pragma once
#include <cstdint>
void init_fish();
void draw_fish(int32_t species);

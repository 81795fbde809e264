#include "effects/fish.h"
void init_fish() {}
void draw_fish(int32_t) {}

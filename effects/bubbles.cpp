#include "effects/bubbles.h"
void init_bubbles() {}
void draw_bubbles() {}

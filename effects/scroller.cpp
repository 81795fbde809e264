#include "effects/scroller.h"
void clear_scroller() {}
void draw_scroller() {}

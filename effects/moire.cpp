#include "effects/moire.h"
void prepare_rings() {}
void draw_moire() {}
void draw_moire_frame() {}

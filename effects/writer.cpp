#include "effects/writer.h"
Rect writer_rect{};
void build_spiral() {}
void clear_writer() {}
void draw_writer_frame() {}
void draw_writer() {}

#pragma once
#include "platform/i_surface.h"
extern Rect writer_rect;
void build_spiral();
void clear_writer();
void draw_writer_frame();
void draw_writer();

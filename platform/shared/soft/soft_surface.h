// The software surfaces' drawing, shared by every backend. Each backend opens the
// door to it (i_blt_fast and the others of i_surface.h) in a file of its own: the
// real ones pass every call straight through, the headless one can first answer as a
// busy or unwilling device would, for the tests of the program's recovery.
#pragma once
#include "platform/i_surface.h"

DrawResult soft_blt_fast(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect,
                         bool keyed);
DrawResult soft_colour_fill(Surface* target, const Rect* rect, uint8_t index);
DrawResult soft_lock(Surface* surface, uint8_t** pixels, int32_t* pitch);
DrawResult soft_restore(Surface* surface);
DrawResult soft_flip(Surface* primary);

// The software surfaces as they are, for the backends that inject no faults: never
// busy, always restored.
#include "platform/shared/soft/soft_surface.h"

DrawResult i_blt_fast(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect, bool keyed)
{
    return soft_blt_fast(target, x, y, source, source_rect, keyed);
}

DrawResult i_colour_fill(Surface* target, const Rect* rect, uint8_t index)
{
    return soft_colour_fill(target, rect, index);
}

DrawResult i_lock(Surface* surface, uint8_t** pixels, int32_t* pitch)
{
    return soft_lock(surface, pixels, pitch);
}

DrawResult i_restore(Surface* surface)
{
    return soft_restore(surface);
}

DrawResult i_flip(Surface* primary)
{
    return soft_flip(primary);
}

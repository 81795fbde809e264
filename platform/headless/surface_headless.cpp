// The surfaces of the headless backend: the software ones, behind the virtual
// device, which may answer still-drawing or refuse to restore a surface.
#include "platform/headless/headless_device.h"
#include "platform/shared/soft/soft_surface.h"

namespace {

// What the device says before a call: lost first, then busy, as the shared code
// would report them; ok lets the call through.
DrawResult device_answer(const Surface* surface)
{
    if (surface->lost) return draw_surface_lost;
    return headless_device_busy(*surface) ? draw_still_drawing : draw_ok;
}

} // namespace

DrawResult i_blt_fast(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect, bool keyed)
{
    if (target && source)
        for (const Surface* s : {target, source})
            if (DrawResult answer = device_answer(s); answer != draw_ok) return answer;
    return soft_blt_fast(target, x, y, source, source_rect, keyed);
}

DrawResult i_colour_fill(Surface* target, const Rect* rect, uint8_t index)
{
    if (target)
        if (DrawResult answer = device_answer(target); answer != draw_ok) return answer;
    return soft_colour_fill(target, rect, index);
}

DrawResult i_lock(Surface* surface, uint8_t** pixels, int32_t* pitch)
{
    if (surface)
        if (DrawResult answer = device_answer(surface); answer != draw_ok) return answer;
    return soft_lock(surface, pixels, pitch);
}

DrawResult i_restore(Surface* surface)
{
    if (surface && !headless_device_restores(*surface)) return draw_failed;
    return soft_restore(surface);
}

DrawResult i_flip(Surface* primary)
{
    if (primary && primary->attached_back)
        for (const Surface* s : {static_cast<const Surface*>(primary), static_cast<const Surface*>(primary->attached_back)})
            if (DrawResult answer = device_answer(s); answer != draw_ok) return answer;
    return soft_flip(primary);
}

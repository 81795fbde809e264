// The surfaces of the headless backend: the software ones, behind a device that a
// test can make busy for a number of calls or unwilling to restore a surface.
#include "platform/headless/headless.h"
#include "platform/soft/soft_surface.h"

#include <array>

namespace {

struct SurfaceFault {
    const Surface* surface = nullptr;
    int32_t busy_calls = 0;      // calls still to answer with still-drawing
    bool refuses_restore = false;
};

constexpr size_t max_faults = 32;
std::array<SurfaceFault, max_faults> faults;
size_t fault_count = 0; // entries in use; none in use is the common, fast case

SurfaceFault* find_fault(const Surface* surface, bool make)
{
    for (size_t i = 0; i < fault_count; ++i)
        if (faults[i].surface == surface) return &faults[i];
    if (!make || fault_count == max_faults) return nullptr;
    faults[fault_count] = {surface, 0, false};
    return &faults[fault_count++];
}

// A busy surface answers still-drawing before anything else, as a device would;
// every answer uses up one busy call.
bool busy(const Surface* surface)
{
    if (fault_count == 0 || !surface) return false;
    SurfaceFault* fault = find_fault(surface, false);
    if (!fault || fault->busy_calls == 0) return false;
    --fault->busy_calls;
    return true;
}

} // namespace

void headless_make_busy(const Surface* surface, int32_t calls)
{
    if (SurfaceFault* fault = find_fault(surface, true)) fault->busy_calls += calls;
}

void headless_refuse_restore(const Surface* surface, bool refuse)
{
    if (SurfaceFault* fault = find_fault(surface, true)) fault->refuses_restore = refuse;
}

void headless_clear_surface_faults()
{
    faults.fill({});
    fault_count = 0;
}

namespace {

// What the device says before a call: lost first, then busy, as the shared code
// would report them; ok lets the call through.
DrawResult device_answer(const Surface* surface)
{
    if (surface->lost) return draw_surface_lost;
    return busy(surface) ? draw_still_drawing : draw_ok;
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
    if (fault_count && surface) {
        const SurfaceFault* fault = find_fault(surface, false);
        if (fault && fault->refuses_restore) return draw_failed;
    }
    return soft_restore(surface);
}

DrawResult i_flip(Surface* primary)
{
    if (primary && primary->attached_back)
        for (const Surface* s : {static_cast<const Surface*>(primary), static_cast<const Surface*>(primary->attached_back)})
            if (DrawResult answer = device_answer(s); answer != draw_ok) return answer;
    return soft_flip(primary);
}

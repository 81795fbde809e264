// The wake-up event: an end request that arrives on another thread reaches a drawing
// thread blocked in SDL_WaitEvent through SDL's own queue, but only while it exists.
#include "platform/sdl/wake_event_sdl.h"

#include <SDL.h>

#include <mutex>

namespace {

struct EventWake {
    std::recursive_mutex guard; // SDL's queue is not opened or closed while held
    bool queue_open = false;
    Uint32 event_type = 0;
};
EventWake wake;

} // namespace

void register_wake_event()
{
    Uint32 type = SDL_RegisterEvents(1);
    wake.event_type = type == Uint32(-1) ? 0 : type;
}

void end_events_opened()
{
    std::lock_guard<std::recursive_mutex> lock(wake.guard);
    wake.queue_open = true;
}

void end_events_closing()
{
    std::lock_guard<std::recursive_mutex> lock(wake.guard);
    wake.queue_open = false;
}

void wake_event_loop()
{
    std::lock_guard<std::recursive_mutex> lock(wake.guard);
    if (!wake.queue_open || wake.event_type == 0) return;
    SDL_Event event{};
    event.type = wake.event_type;
    SDL_PushEvent(&event);
}

bool is_wake_event(unsigned type)
{
    return wake.event_type != 0 && type == wake.event_type;
}

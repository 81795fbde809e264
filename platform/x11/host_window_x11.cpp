// No window of another program is handed to the intro on X by a handle of the
// system's own: the program is never asked to draw inside one here.
#include "platform/sdl/host_window.h"

#include <cstdio>

SDL_Window* create_window_in_host(uintptr_t, const char*)
{
    std::fprintf(stderr, "marivane: no preview's window on this system\n");
    return nullptr;
}

bool follow_host_window(uintptr_t)
{
    return true;
}

void destroy_window_in_host() {}

// What the SDL port asks of its desktop for a picture inside another program's window
// (a screensaver's preview): a window of our own over the host's inside, which SDL
// takes as a foreign window, kept there while the host stays.
#pragma once
#include <SDL.h>

#include <cstdint>

// A window over the host's inside, for SDL; null (one line on standard error says
// why) when there is none such.
SDL_Window* create_window_in_host(uintptr_t host, const char* title);
// Ours moved, sized, shown or hidden as the host's inside is now; false once the host
// has gone.
bool follow_host_window(uintptr_t host);
// After SDL has let go of the window: ours goes too.
void destroy_window_in_host();

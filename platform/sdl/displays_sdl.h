// The monitors on SDL: the one the window opens on, and its areas.
#pragma once
#include "platform/window_size.h"

#include <SDL.h>

// The monitor asked for with i_set_display where it exists, else the pointer's.
int window_display();
// The whole monitor, which the full-screen window covers.
SDL_Rect full_screen_rect(int display_index);
// A framed window's size on the monitor: its usable area leaves out the desktop's panels.
WindowSize framed_size_on(int display_index);

// Windows gives every screen format a window surface: the window's own pixels are
// never needed there.
#include "platform/sdl/own_pixels.h"

bool open_x_pixels()
{
    return false;
}

SDL_Surface* x_pixels_surface()
{
    return nullptr;
}

int send_x_pixels(const SDL_Rect*, int)
{
    return -1;
}

void close_x_pixels() {}

int x_window_depth()
{
    return 0;
}

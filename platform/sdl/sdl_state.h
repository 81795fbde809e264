// What the SDL backend's files share: the one window and its renderer.
#pragma once
#include "platform/i_window.h"

#include <SDL.h>

extern SDL_Window* sdl_window;
extern SDL_Renderer* sdl_renderer;
extern WindowMode sdl_window_mode;

// SDL's video, with the checks that a real display is there (one line on standard
// error when not), and its end.
bool open_display();
void close_video();

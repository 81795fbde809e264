// What the SDL backend's files share: the one window and its renderer.
#pragma once
#include <SDL.h>

extern SDL_Window* sdl_window;
extern SDL_Renderer* sdl_renderer;

// A window another program made, drawn into as it is: asked of the desktop, which
// knows the system's windows.
#pragma once
#include <SDL.h>
#include <cstdint>

// Null when window `id` (0: the root window) exists on the display and can be drawn
// into, else why not; the window's own number is left in `native`.
const char* find_given_window(uint64_t id, uintptr_t& native);
// Its size changes and exposures reach SDL, which otherwise hears nothing of a window
// it did not make; its keys and buttons stay with the program that made it.
void follow_given_window(SDL_Window* window);
// Before SDL lets go of it: a window that is no longer there is a lost display, which
// SDL is not to be asked to close (display_loss.h).
void check_given_window(SDL_Window* window);

// Window pixels of our own on an X screen whose format SDL has no window surface for
// (SDL 2.26 has none for the 30-bit screens of 10-bit monitors): an image in the
// window's own visual, drawn by the same conversion and sent with XPutImage.
#pragma once
#include <SDL.h>

// True when the window is on X and its visual is one we can draw: 32 bits a pixel
// whose channels SDL can name (ARGB2101010, or any 8888).
bool open_x_pixels();
// The image at the window's present size, made anew (and the old one freed) only when
// that size changed; none when it cannot be had.
SDL_Surface* x_pixels_surface();
// Sends `count` rectangles of the image to the window and waits until the server has
// them, as SDL does for its own surfaces. 0 when sent.
int send_x_pixels(const SDL_Rect* rects, int count);
void close_x_pixels();
// The depth of the X visual the window has; 0 when the window is not on X.
int x_window_depth();

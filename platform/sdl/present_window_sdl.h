// The frame converted straight into the window's own pixels, where drawing is done
// by the processor anyway: one conversion at the screen's scale and format, and only
// the parts that changed are sent to the display.
#pragma once
#include "platform/i_surface.h"

#include <SDL.h>

// Takes the window's surface; false when the window has none in a format we draw
// (16 or 32 bits a pixel) or the memory for it is not to be had.
bool open_window_picture();
// Draws `shown` and sends the changed parts to the display. draw_surface_lost when the
// window's surface cannot be had or sent; draw_invalid_rect when the window is
// smaller than the frame.
DrawResult present_window_picture(const Surface& shown, const Palette& palette);
// The whole window is drawn and sent at the next present (exposed, or reset).
void redraw_window_picture();
void close_window_picture();
bool window_picture_open();

// As large as fits in `width` x `height` with the 4:3 shape kept; a whole-number factor
// when one of 2 or more fits, so that every pixel is the same size.
SDL_Rect picture_rect(int width, int height);

// The frame through one of SDL's renderers: a streaming texture in the window's own
// pixel format where the renderer takes it, so that SDL converts nothing per pixel,
// drawn scaled and presented once per frame.
#pragma once
#include "platform/i_surface.h"

#include <SDL.h>

// A renderer with `flags` into sdl_renderer; false (and none) when it cannot be made
// or an X protocol error came up while it was made.
bool create_renderer(Uint32 flags);
void destroy_renderer();
bool create_frame_texture();
void destroy_frame_texture();
bool frame_texture_exists();
// draw_surface_lost when the texture cannot be locked.
DrawResult present_texture_picture(const Surface& shown, const Palette& palette);
// The picture last sent, presented once more (a frame held for another refresh).
void present_texture_again();

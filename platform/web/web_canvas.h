// The page's canvas outside the show: the start and end screens are drawn into it
// at once, without waiting for the frame clock.
#pragma once
#include "platform/i_surface.h"

// Shows a 640x480 frame of indices through `palette`; false when there is no canvas.
bool web_canvas_show(const Surface& shown, const Palette& palette);

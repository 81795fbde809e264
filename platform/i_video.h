// The display device: the backend-specific part of showing 8-bit frames.
// Each set-up step stands for one step of taking the display (see display/display.cpp).
#pragma once
#include "platform/i_surface.h"

enum VideoStep : int32_t {
    video_step_device = 0,    // the renderer for the window
    video_step_interface = 1, // the renderer's capabilities
    video_step_exclusive = 2, // the window full screen and on top
    video_step_mode = 3,      // the 640x480 frame texture and its scaling
};

DrawResult i_video_step(VideoStep step);
// Shows `pixels` (width x height indices) through `palette`; waits for the display refresh.
DrawResult i_video_present(const Surface& shown, const Palette& palette);
void i_video_release();

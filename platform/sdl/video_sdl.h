// What the SDL window's events tell the presentation.
#pragma once

// The renderer's device (`device_lost`) or its render targets were reset: every
// surface counts as lost, so the program restores them all, and the texture, with
// the renderer if the device went, is made anew before the next frame is sent.
void video_device_reset(bool device_lost);

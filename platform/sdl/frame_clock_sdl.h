// The 60 Hz frame clock on SDL's display (the pacing itself: platform/shared/pacing/pacer.h).
#pragma once

// Reads the display's refresh and whether the renderer's presents wait for it, and
// from then on follows changes of display or mode. Call once the renderer and the
// full-screen window exist.
void frame_clock_watch_display();
// Call right after every present. True: present the same picture once more (the
// frame is held for another refresh) and call again. False: go on with the next
// frame; any sleep the pacing wanted is over.
bool frame_clock_holds_frame();

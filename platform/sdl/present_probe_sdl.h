// Test switches of the SDL presentation, read once from the environment; none is
// set in normal use. They let the end-to-end checks provoke what a desktop rarely
// does on demand, through the same ways it would happen:
//   MARIVANE_TEST_DEVICE_RESET_AT=N   after frame N, SDL_RENDER_DEVICE_RESET goes into
//                                     SDL's event queue (N:targets: SDL_RENDER_TARGETS_RESET)
//   MARIVANE_TEST_PRESENT_FAILS_AT=N  frame N cannot be sent, as when a lock fails
//   MARIVANE_TEST_PRESENT_DIGESTS=1   one line per frame shown on standard error:
//                                     "frame N DIGEST" of its indices and colours
#pragma once
#include "platform/i_surface.h"

void start_present_probe();
// Before frame `shown` is sent: true when sending it is to fail.
bool probe_before_present();
// After it was sent.
void probe_after_present(const Surface& shown, const Palette& palette, bool shown_ok);

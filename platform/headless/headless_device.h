// The virtual machine behind the headless backend, asked wherever real hardware or
// a build could let a call fail. The backend's own (device_headless.cpp) fails
// nowhere; the tests link one in its place that fails where they say (tests/seam/).
#pragma once
#include "platform/i_surface.h"
#include "platform/i_video.h"

// The device is still drawing on `surface`: the call meeting it answers
// draw_still_drawing. Each true uses up one such answer.
bool headless_device_busy(const Surface& surface);
// Whether a lost surface may be restored now.
bool headless_device_restores(const Surface& surface);
bool headless_device_makes_window();
// Whether the window of that number (0: the root window) is there to be drawn into.
bool headless_device_finds_window(uint64_t id);
// The window a screensaver daemon hands over: none here.
const char* headless_device_daemon_window();
DrawResult headless_device_step(VideoStep step);
// Whether the program was built with the resource of that name.
bool headless_device_has_resource(const char* name);
// Virtual milliseconds the device's clock runs ahead of the time slept and presented.
uint64_t headless_device_added_ms();
// Added to the millisecond counter (so that its wrap can be met).
uint32_t headless_device_counter_shift();
// The backend was asked for a window, or showed a failure box with `text`.
void headless_device_note_window();
void headless_device_note_box(const char* text);
// A fresh process's device, as headless_reset leaves it (the resources stay as they are).
void headless_device_reset();

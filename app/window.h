// The program's one window, its message handling and the message loop.
#pragma once
#include "platform/i_window.h"

#include <cstdint>

// True while the window exists (the program has only one).
extern bool main_window;
// Frames are drawn only while this is true; only activation messages change it.
extern bool app_active;

int32_t window_procedure(const Message& message);
// Destroys the window; its destroy message is handled at once.
void destroy_main_window();
void post_close_request();
// Handles one waiting message per turn, draws a frame when none waits and the
// program is active, and blocks otherwise. Returns the quit message's code.
int32_t run_message_loop();

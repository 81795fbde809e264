// The program's one window, its message handling and the message loop.
#pragma once
#include "platform/i_window.h"

#include <cstdint>

// True while the window exists (the program has only one).
extern bool main_window;
// Frames are drawn only while this is true; only activation messages change it.
extern bool app_active;
// Drawn into a screensaver's window: nothing the user presses is ours, and the show
// runs until the daemon ends it, with no follow-on program after it.
extern bool in_given_window;

int32_t window_procedure(const Message& message);
// Destroys the window. Its destroy message (the release and the hand-over) follows
// once the message being handled is done, never inside another message's handling.
void destroy_main_window();
// Hands one message to the window procedure; when the window went away meanwhile,
// its destroy message next, before anything else.
void dispatch_message(const Message& message);
void post_close_request();
// Handles one waiting message per turn, draws a frame when none waits and the
// program is active, and blocks otherwise. Returns the quit message's code.
int32_t run_message_loop();

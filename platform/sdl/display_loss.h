// The display server going away (an X connection lost, a Wayland compositor gone):
// an end request instead of the process ending inside the display library.
#pragma once

// Once the window exists: installs the handlers that let the program end in order.
void watch_display_loss();
// Before the display is closed.
void forget_display();
bool display_lost();
// A connection of its own that only tells when the display goes away, for the time
// in which the program holds no other: its descriptor, readable when something
// came; then check_display_watch() notes a loss. -1 when none could be opened.
int open_display_watch();
void check_display_watch();
void close_display_watch();
// For a loss found another way than through SDL's connection.
void note_display_lost();
// SDL reports a lost Wayland connection as a quit request; true when it was that.
bool quit_means_display_lost();

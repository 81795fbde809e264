// What the SDL backend asks of its desktop system about end requests: who watches for
// them beside the message loop, and for how long the display may take to open.
#pragma once
#include <cstdint>

// Around the connection to the display and SDL's first exchanges with it: a server
// that does not answer within the limit ends the program as one that cannot be opened.
void display_opening_begins();
void display_opening_ends();
// The latched end request's cause the first time the message loop's thread takes
// it (from then on the loop acts on it, and no watcher does), else 0.
uint32_t take_end_request_for_loop();
// False when no thread watches for the end signals (none could be made): a wait for
// events must then end by itself now and then to look for them.
bool end_watcher_running();

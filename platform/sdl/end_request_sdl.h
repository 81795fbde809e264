// What the SDL backend's files share about end requests.
#pragma once
#include <cstdint>

// Makes the event that wake_event_loop sends; before the queue opens.
void register_wake_event();
// Between these two SDL's event queue exists: an end request wakes a thread that
// waits for an event, by an event of its own.
void end_events_opened();
void end_events_closing();
// Wakes a waiting SDL_WaitEvent once the queue exists; safe from any thread.
void wake_event_loop();
// True for the event that wake_event_loop sends.
bool is_wake_event(unsigned type);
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

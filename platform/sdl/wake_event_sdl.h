// The SDL backend's own event that wakes its message loop for an end request.
#pragma once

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

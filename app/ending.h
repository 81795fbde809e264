// The end of the program: everything released in one sequence, the end asked for
// from outside, and the hand-over to the follow-on program: what the window's
// destruction calls, apart from the start-up that made the window.
#pragma once
#include <cstdint>

constexpr const char* follow_on_name = "horaXXXX.exe";

// What asked the program from outside to end at once (i_end_requested's causes), or 0.
extern uint32_t end_request;

// Notes the first end request and says what it was; later ones change nothing.
void note_end_request(uint32_t cause);
// Asks the platform whether an end was requested since it was last asked; true
// once one has been, by whatever way it came.
bool end_was_requested();
// Releases only what is still held: a second call finds nothing to do.
void release_all();
// Starts the follow-on program if its file is here; returns when it is not, or when
// the end was requested from outside.
void hand_over();

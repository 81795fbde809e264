// The end of the program: everything released in one sequence, the end asked for
// from outside, and the hand-over to the follow-on program: what the window's
// destruction calls, apart from the start-up that made the window.
#pragma once

constexpr const char* follow_on_name = "horaXXXX.exe";

// True once the line that says what ended the program from outside was written.
extern bool end_reported;

// Asks the platform whether an end was requested from outside (it keeps the first
// request and its cause); the first time one has been, says what it was.
bool end_was_requested();
// Releases only what is still held: a second call finds nothing to do.
void release_all();
// Starts the follow-on program if its file is here; returns when it is not, when
// the end was requested from outside, or in a screensaver.
void hand_over();

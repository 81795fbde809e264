// Requests from outside the program to end it at once: the interrupt, terminate,
// hang-up and quit signals (and every other whose default would end the process
// without reporting a fault of its own), and the loss of the display. Such an end never hands over.
// The backend turns a request into one msg_end_request message; the waits that are
// not the message loop's (the start-up pause, the message box) end early for one.
#pragma once
#include <cstdint>

// The cause when the display went away; any other cause is the signal's number.
constexpr uint32_t end_display_lost = 0x100;

// From now on those signals request the end. Once, at start-up, before any thread
// is started.
void i_catch_end_requests();
// 0 while nothing asked the program to end; else the first cause.
uint32_t i_end_requested();
// Sleeps, unless an end is requested before the time is up. False then.
bool i_pause_unless_ended(uint32_t milliseconds);
// The one line on standard error that says what ended the program.
void i_report_end(uint32_t cause);

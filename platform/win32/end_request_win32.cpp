// End requests on Windows: the console's Ctrl+C, Ctrl+Break and close, the log-off
// and the shutdown, and the end of the session. For the console's close, log-off
// and shutdown the system ends the process as soon as the handler returns, so the
// handler, on a thread the system made for it, holds on until the program has gone
// through its release (or the system's five seconds are nearly up).
#include "platform/shared/end_latch.h"
#include "platform/i_end_request.h"
#include "platform/i_sound.h"
#include "platform/sdl/end_watch.h"
#include "platform/sdl/wake_event_sdl.h"
#include "platform/win32/end_request_win32.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD release_wait_ms = 4500;

struct Requests {
    HANDLE requested = nullptr; // set with the first request
    HANDLE released = nullptr;  // set when the program is through with its release
};
Requests requests;

void note_request(int cause)
{
    // A request after another (the display's loss first) still ends the waits.
    bool first = latch_end_request(uint32_t(cause));
    if (requests.requested) SetEvent(requests.requested);
    if (first) wake_event_loop();
}

int cause_of(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    default: return SIGTERM;
    }
}

BOOL WINAPI on_console_event(DWORD event)
{
    note_request(cause_of(event));
    bool ends_process = event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT;
    if (ends_process && requests.released) WaitForSingleObject(requests.released, release_wait_ms);
    return TRUE;
}

// Whatever calls exit(), the player thread is ended and joined first: functions
// registered later run before the destructors of the statics it waits on.
void stop_player_at_exit()
{
    i_sound_stop_background_play();
}

void release_done_at_exit()
{
    if (requests.released) SetEvent(requests.released);
}

} // namespace

HANDLE end_request_event()
{
    return requests.requested;
}

void note_session_end()
{
    note_request(SIGTERM);
}

void i_catch_end_requests()
{
    if (!requests.requested) requests.requested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!requests.released) requests.released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atexit(release_done_at_exit);
    std::atexit(stop_player_at_exit);
    register_wake_event();
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

uint32_t i_end_requested()
{
    return end_request_cause();
}

// No watcher ends the program here: the loop is the one taker.
uint32_t take_end_request_for_loop()
{
    return take_end_request(EndTaker::loop);
}

bool i_pause_unless_ended(uint32_t milliseconds)
{
    if (!requests.requested) {
        Sleep(milliseconds);
        return end_request_cause() == 0;
    }
    return WaitForSingleObject(requests.requested, milliseconds) == WAIT_TIMEOUT;
}

void i_report_end(uint32_t cause)
{
    const char* what = cause == SIGINT ? "Ctrl+C" : cause == SIGBREAK ? "Ctrl+Break" : "the end of the session";
    if (cause == end_display_lost) what = "the loss of the display";
    std::fprintf(stderr, "marivane: %s received; ending\n", what);
}

// The desktop's display is part of the system here: opening it does not wait on a
// server that may not answer.
void display_opening_begins() {}
void display_opening_ends() {}

// The system's own thread runs the console handler, and it wakes the loop.
bool end_watcher_running()
{
    return true;
}

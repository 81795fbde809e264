// Windows stop requests: the console's Ctrl+C and Ctrl+Break, and its closing, the
// log-off and the shutdown. The handler runs on a thread of its own; for the last
// three the system ends the process as soon as the handler returns, so it waits
// there (within the system's five seconds) until the run has ended in good order.
#include "platform/i_stop_signal.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace {

constexpr DWORD ending_wait_ms = 4000;

std::atomic<int> noted_signal{0};
struct ConsoleHandling {
    bool installed = false;
    HANDLE released = nullptr; // set when the run no longer needs the handler
};
ConsoleHandling console;

int signal_of(DWORD event)
{
    return event == CTRL_C_EVENT ? SIGINT : SIGTERM;
}

BOOL WINAPI note_console_event(DWORD event)
{
    int none = 0;
    noted_signal.compare_exchange_strong(none, signal_of(event));
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && console.released)
        WaitForSingleObject(console.released, ending_wait_ms);
    return TRUE;
}

} // namespace

void i_catch_stop_signals()
{
    noted_signal = 0;
    if (!console.released) console.released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (console.released) ResetEvent(console.released);
    console.installed = SetConsoleCtrlHandler(note_console_event, TRUE) != 0;
}

int i_stop_signal()
{
    return noted_signal.load();
}

bool i_wait_stop_signal(int ms)
{
    constexpr int look_ms = 5;
    for (int waited = 0; noted_signal.load() == 0 && waited < ms; waited += look_ms) Sleep(look_ms);
    return noted_signal.load() != 0;
}

void i_release_stop_signals()
{
    if (console.released) SetEvent(console.released);
    if (console.installed) SetConsoleCtrlHandler(note_console_event, FALSE);
    console.installed = false;
}

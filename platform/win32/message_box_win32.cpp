// The failure message box on Windows: the system's own, closed early by an end
// request (a helper thread waits for one and closes the box's window).
#include "platform/i_window.h"
#include "platform/win32/end_request_win32.h"
#include "platform/win32/text_win32.h"

#include <cstdio>
#include <thread>

namespace {

struct BoxWatch {
    DWORD thread_id = 0;
    HANDLE shown_or_closed = nullptr; // set when the box has returned
};

constexpr DWORD retry_ms = 50;

// Only the box: the thread's other windows stay as they are.
BOOL CALLBACK close_dialog(HWND window, LPARAM)
{
    wchar_t class_name[16] = {};
    if (GetClassNameW(window, class_name, 16) && lstrcmpW(class_name, L"#32770") == 0)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// The request may come before the box is there: it is closed again until it has gone.
void close_box_on_end_request(BoxWatch* watch)
{
    HANDLE waited[2] = {watch->shown_or_closed, end_request_event()};
    if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    do EnumThreadWindows(watch->thread_id, close_dialog, 0);
    while (WaitForSingleObject(watch->shown_or_closed, retry_ms) == WAIT_TIMEOUT);
}

} // namespace

void i_message_box(const char* caption, const char* text)
{
    // The window goes first: it stays on top of everything and would hide the box.
    i_destroy_window();
    BoxWatch watch{GetCurrentThreadId(), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread watcher;
    if (watch.shown_or_closed && end_request_event()) watcher = std::thread(close_box_on_end_request, &watch);
    int shown = MessageBoxW(nullptr, wide_from_utf8(text).c_str(), wide_from_utf8(caption).c_str(),
                            MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
    if (watch.shown_or_closed) SetEvent(watch.shown_or_closed);
    if (watcher.joinable()) watcher.join();
    if (watch.shown_or_closed) CloseHandle(watch.shown_or_closed);
    if (shown == 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}

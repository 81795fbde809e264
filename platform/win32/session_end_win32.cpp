// The end of the Windows session (log-off, shutdown): the system ends the process
// as soon as WM_ENDSESSION has been answered, so the normal release never runs.
// A hidden window of the drawing thread, whose messages SDL's event pump delivers,
// removes the temporary files before that answer, and notes the end request.
#include "platform/win32/end_request_win32.h"
#include "platform/win32/temp_files_win32.h"

#include <windows.h>

namespace {

LRESULT CALLBACK session_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (!wparam) return 0;
        remove_temp_files_now();
        note_session_end();
        return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

// Before the entry point, on the thread that later draws and pumps the messages.
struct SessionWatch {
    HWND window = nullptr;
    SessionWatch()
    {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = session_window_procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"MarivaneSessionWatch";
        if (!RegisterClassW(&window_class)) return;
        // Top-level, for only those are told of the session's end; never shown.
        window = CreateWindowExW(0, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 window_class.hInstance, nullptr);
    }
};

const SessionWatch session_watch;

} // namespace

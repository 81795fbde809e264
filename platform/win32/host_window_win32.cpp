// The preview's window on Windows: a window of our own laid over the host's inside,
// owned by the host's top-level window, so that it stays above it, hides when it is
// minimised, and takes neither focus nor clicks. Not a child of the host: the host is
// another process's window, and a child there is drawn by that process's surface,
// which Wine never gives another process (our picture would go nowhere). Made by
// this thread, so that SDL's pump delivers its messages.
#include "platform/sdl/host_window.h"

#include <cstdio>
#include <windows.h>

namespace {

struct HostedWindow {
    HWND window = nullptr;
    bool class_registered = false;
    RECT placed{};       // where ours stands, in the screen's pixels
    bool shown = false;
};
HostedWindow hosted;

constexpr const wchar_t* class_name = L"MarivanePreview";

// The picture covers the whole window: nothing to erase before it.
LRESULT CALLBACK preview_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class()
{
    if (hosted.class_registered) return true;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = preview_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = class_name;
    hosted.class_registered = RegisterClassW(&window_class) != 0;
    return hosted.class_registered;
}

// The host's inside on the screen; false when the host is not there.
bool host_inside(HWND host, RECT& inside)
{
    if (!IsWindow(host) || !GetClientRect(host, &inside)) return false;
    MapWindowPoints(host, HWND_DESKTOP, reinterpret_cast<POINT*>(&inside), 2);
    return true;
}

bool shown_in_host(HWND host)
{
    return IsWindowVisible(host) && !IsIconic(GetAncestor(host, GA_ROOT));
}

} // namespace

SDL_Window* create_window_in_host(uintptr_t host, const char* title)
{
    HWND parent = reinterpret_cast<HWND>(host);
    RECT inside{};
    if (!host_inside(parent, inside)) {
        std::fprintf(stderr, "marivane: the preview's window %llu is not there\n",
                     static_cast<unsigned long long>(host));
        return nullptr;
    }
    if (!register_class()) return nullptr;
    hosted.shown = shown_in_host(parent);
    hosted.placed = inside;
    hosted.window = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, class_name, L"",
                                    WS_POPUP | WS_DISABLED | (hosted.shown ? WS_VISIBLE : 0), inside.left, inside.top,
                                    inside.right - inside.left, inside.bottom - inside.top, GetAncestor(parent, GA_ROOT),
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hosted.window) {
        std::fprintf(stderr, "marivane: no window can be made for the preview (error %lu)\n", GetLastError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindowFrom(hosted.window);
    if (!window) {
        std::fprintf(stderr, "marivane: the preview's window cannot be used (%s)\n", SDL_GetError());
        destroy_window_in_host();
        return nullptr;
    }
    SDL_SetWindowTitle(window, title);
    return window;
}

bool follow_host_window(uintptr_t host)
{
    HWND parent = reinterpret_cast<HWND>(host);
    RECT inside{};
    if (!host_inside(parent, inside)) return false;
    if (!hosted.window) return true;
    if (!EqualRect(&inside, &hosted.placed)) {
        hosted.placed = inside;
        SetWindowPos(hosted.window, nullptr, inside.left, inside.top, inside.right - inside.left,
                     inside.bottom - inside.top, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    const bool shown = shown_in_host(parent);
    if (shown != hosted.shown) {
        hosted.shown = shown;
        ShowWindow(hosted.window, shown ? SW_SHOWNA : SW_HIDE);
    }
    return true;
}

void destroy_window_in_host()
{
    if (hosted.window && IsWindow(hosted.window)) DestroyWindow(hosted.window);
    hosted.window = nullptr;
}

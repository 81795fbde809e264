#include "platform/sdl/given_window.h"

#include <windows.h>

const char* find_given_window(uint64_t id, uintptr_t& native)
{
    HWND window = id == 0 ? GetDesktopWindow() : reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
    if (!IsWindow(window)) return "no such window";
    native = reinterpret_cast<uintptr_t>(window);
    return nullptr;
}

// Windows tells SDL of a child window's size through the window itself.
void follow_given_window(SDL_Window*) {}

void check_given_window(SDL_Window*) {}

/*
 * Picks the monitor for the window and measures it. An index stored by i_set_display wins while
 * SDL counts that many displays, else the pointer's position decides at each call. Both area
 * queries start from 640x480, which stands when SDL cannot answer.
 */
#include "platform/i_window.h"
#include "platform/sdl/displays_sdl.h"
#include "platform/sdl/sdl_state.h"

#include <cstdio>

namespace {

struct DisplayChoice {
    int asked = -1; // i_set_display's; -1: the pointer's
};

DisplayChoice choice;

// The first monitor that holds the pointer; the first of all where none says so.
int pointer_display()
{
    SDL_Point pointer{0, 0};
    SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) return i;
    }
    return 0;
}

} // namespace

int window_display()
{
    // Counted anew each time: with two monitors 0 and 1 pass, while 2 falls through to the
    // pointer.
    if (choice.asked >= 0 && choice.asked < SDL_GetNumVideoDisplays()) return choice.asked;
    return pointer_display();
}

SDL_Rect full_screen_rect(int display_index)
{
    SDL_Rect screen{0, 0, 640, 480};
    SDL_GetDisplayBounds(display_index, &screen);
    return screen;
}

WindowSize framed_size_on(int display_index)
{
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(display_index, &usable);
    return framed_window_size(usable.w, usable.h);
}

void i_set_display(int index)
{
    choice.asked = index;
}

int i_read_displays(DisplayBounds* out, int capacity)
{
    // Video opened just for this reading is closed again below; video that already ran stays open.
    const bool opened_here = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (opened_here && !open_display()) return -1;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count && i < capacity; ++i) {
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(i, &bounds);
        const char* name = SDL_GetDisplayName(i);
        out[i] = {bounds.x, bounds.y, bounds.w, bounds.h, {}};
        std::snprintf(out[i].name, sizeof out[i].name, "%s", name ? name : "");
    }
    if (opened_here) close_video();
    // The full count, even beyond capacity: three monitors with room for two fill two entries and
    // return 3.
    return count < 0 ? 0 : count;
}

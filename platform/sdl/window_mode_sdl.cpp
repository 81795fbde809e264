// Full screen and framed in place: the same window changes its shape, so the renderer,
// the surfaces and the frame clock go on; the presentation sees a window of another
// size, as after a resize, and the frame clock the moves and size changes it watches.
#include "platform/i_video.h"
#include "platform/i_window.h"
#include "platform/sdl/displays_sdl.h"
#include "platform/sdl/sdl_state.h"

namespace {

void to_framed(int display_index)
{
    SDL_SetWindowFullscreen(sdl_window, 0);
    SDL_SetWindowAlwaysOnTop(sdl_window, SDL_FALSE);
    SDL_SetWindowBordered(sdl_window, SDL_TRUE);
    SDL_SetWindowResizable(sdl_window, SDL_TRUE);
    const WindowSize size = framed_size_on(display_index);
    SDL_SetWindowSize(sdl_window, size.width, size.height);
    const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(display_index);
    SDL_SetWindowPosition(sdl_window, centred, centred);
}

// Covering the monitor first: where no window manager runs, that is full screen already.
void to_full_screen(int display_index)
{
    SDL_SetWindowResizable(sdl_window, SDL_FALSE);
    SDL_SetWindowBordered(sdl_window, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(sdl_window, SDL_TRUE);
    const SDL_Rect screen = full_screen_rect(display_index);
    SDL_SetWindowPosition(sdl_window, screen.x, screen.y);
    SDL_SetWindowSize(sdl_window, screen.w, screen.h);
    i_video_step(video_step_exclusive);
}

} // namespace

void i_switch_window_mode()
{
    // Another program's window keeps the size and place that program gives it.
    if (!sdl_window || (sdl_window_mode != window_full_screen && sdl_window_mode != window_framed)) return;
    int display_index = SDL_GetWindowDisplayIndex(sdl_window);
    if (display_index < 0) display_index = 0;
    if (sdl_window_mode == window_full_screen) {
        sdl_window_mode = window_framed;
        to_framed(display_index);
    } else {
        sdl_window_mode = window_full_screen;
        to_full_screen(display_index);
    }
    SDL_RaiseWindow(sdl_window);
}

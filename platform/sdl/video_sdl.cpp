// Presentation on SDL: the 8-bit frame is shown scaled to fill the screen with its 4:3
// shape and sharp pixels. Where drawing is done by the processor anyway (no graphics
// card, a virtual X server) the frame is converted straight into the window's own
// pixels and only what changed is sent; with a graphics card it goes through a
// streaming texture. The frame clock decides, after each present, whether the
// picture stays for another refresh or the next frame follows, and sleeps where the
// present does not wait.
#include "platform/i_video.h"
#include "platform/sdl/frame_clock_sdl.h"
#include "platform/sdl/own_pixels.h"
#include "platform/sdl/present_texture_sdl.h"
#include "platform/sdl/present_window_sdl.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/video_sdl.h"

#include <cstdio>

namespace {

enum PresentPath { path_none, path_window, path_texture };
enum Renewal { renew_nothing, renew_texture, renew_renderer };

struct Presentation {
    PresentPath path = path_none;
    Renewal renewal = renew_nothing;
};

Presentation presentation;

void read_refresh_rate()
{
    frame_clock_watch_display();
}

// OpenGL drawn by the processor costs many times more than writing the window's
// pixels ourselves, so a renderer that turns out to be one is not kept.
bool create_accelerated_renderer()
{
    // A window made by another program has the visual it chose, which OpenGL may not
    // take: its own pixels are drawn instead, at a saver's size a small cost.
    if (sdl_window_mode == window_given || !graphics_card_likely()) return false;
    if (!create_renderer(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) return false;
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && renders_in_software_gl(sdl_renderer)) {
        destroy_renderer();
        return false;
    }
    return true;
}

// The pixels the conversion writes are those of these screens; on any other no way of
// showing the picture can be had, and the line says why.
void say_if_depth_unsupported()
{
    const int depth = x_window_depth();
    if (depth == 0 || depth == 16 || depth == 24 || depth == 30) return;
    std::fprintf(stderr, "marivane: the X screen has a depth of %d bits, which is not supported: 16, 24 or 30 are\n",
                 depth);
}

// The graphics card where one is likely, else the window's own pixels, else SDL's
// software renderer; each failure falls through to the next.
bool create_device()
{
    if (create_accelerated_renderer()) {
        presentation.path = path_texture;
    } else if (open_window_picture()) {
        presentation.path = path_window;
    } else if (create_renderer(SDL_RENDERER_SOFTWARE)) {
        presentation.path = path_texture;
    } else {
        presentation.path = path_none;
    }
    return presentation.path != path_none;
}

// A borderless window on top that already covers the screen is full screen where no
// window manager runs; asking SDL anyway costs 100 ms of waiting for an answer that
// never comes.
bool covers_screen_already()
{
    SDL_Rect screen;
    int x = 0, y = 0, w = 0, h = 0;
    const int display_index = SDL_GetWindowDisplayIndex(sdl_window);
    if (display_index < 0 || SDL_GetDisplayBounds(display_index, &screen) != 0) return false;
    SDL_GetWindowPosition(sdl_window, &x, &y);
    SDL_GetWindowSize(sdl_window, &w, &h);
    return x == screen.x && y == screen.y && w == screen.w && h == screen.h && window_manager_absent();
}

// A framed window stays among the others; only full screen takes the display.
bool take_screen()
{
    if (sdl_window_mode == window_given) {
        read_refresh_rate();
        return true;
    }
    if (sdl_window_mode == window_full_screen && !covers_screen_already() &&
        SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return false;
    if (sdl_window_mode != window_inside) SDL_RaiseWindow(sdl_window);
    read_refresh_rate();
    return true;
}

bool prepare_frames()
{
    return presentation.path == path_window || create_frame_texture();
}

void close_paths()
{
    close_window_picture();
    destroy_renderer();
    presentation.path = path_none;
}

// After a reset or a failed send: the texture again, else the renderer too, else
// whatever path can still be had.
void renew()
{
    const Renewal renewal = presentation.renewal;
    presentation.renewal = renew_nothing;
    if (presentation.path == path_window) {
        redraw_window_picture();
        return;
    }
    destroy_frame_texture();
    if (renewal == renew_texture && presentation.path == path_texture && create_frame_texture()) return;
    close_paths();
    if (create_device() && prepare_frames()) {
        read_refresh_rate(); // the new path's presents may wait for the refresh, or not
        return;
    }
    close_paths();
}

// Lost: every surface goes through the program's recovery, and the means of showing
// them are renewed before the next frame.
DrawResult lose_everything(Renewal renewal)
{
    i_mark_all_lost();
    if (renewal > presentation.renewal) presentation.renewal = renewal;
    return draw_surface_lost;
}

DrawResult send(const Surface& shown, const Palette& palette)
{
    if (presentation.path == path_window) {
        DrawResult result = present_window_picture(shown, palette);
        if (result != draw_invalid_rect) return result;
        // A window smaller than the frame: SDL's renderer shrinks it.
        close_paths();
        if (create_renderer(SDL_RENDERER_SOFTWARE) && create_frame_texture()) presentation.path = path_texture;
        return draw_failed;
    }
    if (presentation.path == path_texture) return present_texture_picture(shown, palette);
    return draw_failed;
}

} // namespace

void video_device_reset(bool device_lost)
{
    lose_everything(device_lost ? renew_renderer : renew_texture);
}

DrawResult i_video_step(VideoStep step)
{
    if (!sdl_window) return draw_failed;
    bool done = false;
    SDL_RendererInfo info;
    switch (step) {
    case video_step_device:
        done = create_device();
        if (!done) say_if_depth_unsupported();
        break;
    case video_step_interface:
        done = presentation.path == path_window || (sdl_renderer && SDL_GetRendererInfo(sdl_renderer, &info) == 0);
        break;
    case video_step_exclusive: done = take_screen(); break;
    case video_step_mode: done = prepare_frames(); break;
    }
    return done ? draw_ok : draw_failed;
}

DrawResult i_video_present(const Surface& shown, const Palette& palette)
{
    if (presentation.renewal != renew_nothing) renew();
    const DrawResult result = send(shown, palette);
    if (result == draw_surface_lost) return lose_everything(renew_texture);
    if (result != draw_ok) return result;
    // A held frame is presented again, refresh by refresh: a present that waits for the
    // refresh counts refreshes exactly, where a sleep could wake in the wrong one.
    while (frame_clock_holds_frame())
        if (presentation.path == path_texture) present_texture_again();
    return draw_ok;
}

void i_video_release()
{
    close_paths();
    presentation.renewal = renew_nothing;
    if (sdl_window && sdl_window_mode != window_given) {
        // The display goes back to the desktop: nothing of the intro stays on screen.
        SDL_SetWindowFullscreen(sdl_window, 0);
        SDL_HideWindow(sdl_window);
    }
}

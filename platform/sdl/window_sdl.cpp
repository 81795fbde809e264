// The window and its messages on SDL: SDL's events become the intro's messages,
// and a small queue of our own lets the program post messages to itself.
#include "platform/i_video.h"
#include "platform/i_window.h"
#include "platform/message_queue.h"
#include "platform/sdl/sdl_state.h"

#include <cstdio>

SDL_Window* sdl_window = nullptr;

namespace {

MessageQueue queue;

void push(Message message)
{
    queue_push(queue, message);
}

void translate_window_event(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        push({msg_activate_app, 1});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        push({msg_activate_app, 0});
        break;
    case SDL_WINDOWEVENT_ENTER:
        push({msg_set_cursor, 0});
        break;
    case SDL_WINDOWEVENT_CLOSE:
        push({msg_close, 0});
        break;
    default:
        break;
    }
}

void translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        push({msg_close, 0});
        break;
    case SDL_WINDOWEVENT:
        translate_window_event(event.window);
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        push({msg_key_down, key == SDLK_ESCAPE ? key_escape : static_cast<uint32_t>(key)});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) push({msg_lbutton_down, 0});
        break;
    default:
        break;
    }
}

void pump()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event);
}

void set_icon(const IconPixels* icon)
{
    if (!icon) return;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon->argb), 32, 32, 32,
                                                              32 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    SDL_SetWindowIcon(sdl_window, picture);
    SDL_FreeSurface(picture);
}

// SDL falls back to drivers that draw nowhere; unless asked for by name they mean
// that there is no display.
bool open_display()
{
    bool asked_for_driver = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!asked_for_driver && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "marivane: no display can be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "marivane: no display can be opened (%s)\n", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !asked_for_driver) {
        std::fprintf(stderr, "marivane: no display can be opened (no X11 or Wayland display found)\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

} // namespace

bool i_create_window(const char* title, const IconPixels* icon)
{
    if (!open_display()) return false;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 640, desktop.h = 480;
    sdl_window = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h,
                                  SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN);
    if (!sdl_window) {
        std::fprintf(stderr, "marivane: the window cannot be created (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    set_icon(icon);
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void i_show_window()
{
    SDL_ShowWindow(sdl_window);
    SDL_RaiseWindow(sdl_window);
    // Showing the window makes it the active application.
    push({msg_activate_app, 1});
}

void i_destroy_window()
{
    if (!sdl_window) return;
    // The renderer lives on the window's connection: destroyed after it (and after the
    // video subsystem) it crashes under Wayland. The later release finds nothing to do.
    i_video_release();
    SDL_DestroyWindow(sdl_window);
    sdl_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void i_hide_cursor()
{
    SDL_ShowCursor(SDL_DISABLE);
}

bool i_peek_message(Message* out)
{
    pump();
    if (queue.length == 0) return false;
    *out = queue_front(queue);
    return true;
}

void i_wait_message()
{
    pump();
    while (queue.length == 0) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) return;
        translate(event);
    }
}

Message i_get_message()
{
    i_wait_message();
    return queue_pop(queue);
}

void i_post_message(Message message)
{
    push(message);
}

void i_message_box(const char* caption, const char* text)
{
    // The window stays on top of everything: out of the way, or it would hide the box.
    if (sdl_window) SDL_HideWindow(sdl_window);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

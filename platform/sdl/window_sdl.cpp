// The window and its messages on SDL: SDL's events become the intro's messages,
// and a small queue of our own lets the program post messages to itself.
#include "platform/i_end_request.h"
#include "platform/i_video.h"
#include "platform/i_window.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/displays_sdl.h"
#include "platform/sdl/end_watch.h"
#include "platform/sdl/given_window.h"
#include "platform/sdl/host_window.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/startup_notice.h"
#include "platform/sdl/video_sdl.h"
#include "platform/sdl/wake_event_sdl.h"
#include "platform/shared/message_queue.h"
#include "platform/shared/quiet_stderr.h"

#include <cstdio>

SDL_Window* sdl_window = nullptr;
WindowMode sdl_window_mode = window_full_screen;

namespace {

MessageQueue queue;
uintptr_t given_window = 0; // for window_given: the system's window, once found

// What a screensaver asks of the window: the host it is drawn in, and the input it ends on.
struct SaverWindow {
    uintptr_t host = 0;        // for window_inside
    bool host_gone_told = false;
    bool all_input = false;    // pointer moves and every button reported
};
SaverWindow saver_window;

// Events the intro has no use for are not queued at all, so that a burst of typing
// costs SDL's queue one entry per key.
constexpr Uint32 unused_events[] = {SDL_KEYUP, SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_MOUSEMOTION,
                                    SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL};

// Without the thread that watches for end signals, the longest a wait for events
// lasts before it looks for one itself. So too in a window another program made: SDL
// wakes a wait with an event sent to the window, which X hands to the window's maker.
constexpr int unwatched_wait_ms = 100;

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

// The keys that act on the window once a press: held down, they do not repeat.
uint32_t window_key(const SDL_Keysym& key)
{
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0)) return key_switch_window_mode;
    if (key.sym == SDLK_F12) return key_screenshot;
    return 0;
}

void push_key(const SDL_KeyboardEvent& event)
{
    const SDL_Keycode key = event.keysym.sym;
    if (const uint32_t action = window_key(event.keysym)) {
        if (!event.repeat) push({msg_key_down, action});
        return;
    }
    push({msg_key_down, key == SDLK_ESCAPE ? key_escape : static_cast<uint32_t>(key)});
}

void translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // A lost display comes as an end request from the pump instead.
        if (!quit_means_display_lost()) push({msg_close, 0});
        break;
    case SDL_WINDOWEVENT:
        translate_window_event(event.window);
        break;
    case SDL_KEYDOWN:
        push_key(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            push({msg_lbutton_down, 0});
        else if (saver_window.all_input)
            push({msg_button_down, 0});
        break;
    case SDL_MOUSEMOTION:
        push({msg_pointer_move, pointer_position(event.motion.x, event.motion.y)});
        break;
    case SDL_RENDER_DEVICE_RESET:
        video_device_reset(true);
        break;
    case SDL_RENDER_TARGETS_RESET:
        video_device_reset(false);
        break;
    default:
        break;
    }
}

// On a lost display SDL would wait for ever for the server to confirm that the window
// is hidden: the window is let go without a word to the server, and every later
// call finds no window.
void let_go_of_lost_display()
{
    if (!display_lost() || !sdl_window) return;
    sdl_window = nullptr;
    forget_display();
    end_events_closing();
}

// The one message for the end request, the first time the loop takes it.
void take_end_request()
{
    let_go_of_lost_display();
    if (uint32_t cause = take_end_request_for_loop()) push({msg_end_request, cause});
}

// Ours goes where the host's inside goes; the host's end closes ours, once.
void watch_host()
{
    if (sdl_window_mode != window_inside || saver_window.host_gone_told || !sdl_window) return;
    if (follow_host_window(saver_window.host)) return;
    saver_window.host_gone_told = true;
    push({msg_close, 0});
}

// Takes SDL's events only while they fit: what does not stays in SDL's queue for a
// later turn, so no key press or close request is ever lost.
void pump()
{
    take_end_request();
    watch_host();
    SDL_Event event;
    while (queue_takes_events(queue) && SDL_PollEvent(&event)) translate(event);
    take_end_request();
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

} // namespace

void close_video()
{
    forget_display();
    end_events_closing();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    int started;
    {
        // A display that cannot be reached makes SDL try Wayland too, which complains.
        QuietStderr quiet;
        display_opening_begins();
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
        display_opening_ends();
    }
    if (started != 0) {
        std::fprintf(stderr, "marivane: no display can be opened (%s)\n", SDL_GetError());
        return false;
    }
    end_events_opened();
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !asked_for_driver) {
        std::fprintf(stderr, "marivane: no display can be opened (no X11 or Wayland display found)\n");
        close_video();
        return false;
    }
    for (Uint32 type : unused_events)
        if (type != SDL_MOUSEMOTION || !saver_window.all_input) SDL_EventState(type, SDL_IGNORE);
    return true;
}

namespace {

SDL_Window* create_full_screen_window(const char* title, int display_index)
{
    const SDL_Rect screen = full_screen_rect(display_index);
    return SDL_CreateWindow(title, screen.x, screen.y, screen.w, screen.h,
                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN);
}

SDL_Window* create_framed_window(const char* title, int display_index)
{
    const WindowSize size = framed_size_on(display_index);
    const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(display_index);
    return SDL_CreateWindow(title, centred, centred, size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
}

// Drawn as it is: not shown, raised or given an icon, and its pointer left alone.
SDL_Window* adopt_given_window()
{
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(given_window));
    if (window) follow_given_window(window);
    return window;
}

SDL_Window* create_window(const char* title)
{
    if (sdl_window_mode == window_given) return adopt_given_window();
    if (sdl_window_mode == window_inside) return create_window_in_host(saver_window.host, title);
    const int display_index = window_display();
    if (sdl_window_mode == window_framed) return create_framed_window(title, display_index);
    return create_full_screen_window(title, display_index);
}

// Where the pointer stands, in the window's pixels.
uint32_t pointer_now()
{
    int x = 0, y = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(sdl_window, &left, &top);
    return pointer_position(x - left, y - top);
}

} // namespace

void i_set_window_mode(WindowMode mode)
{
    sdl_window_mode = mode;
}

const char* i_give_window(uint64_t id)
{
    return find_given_window(id, given_window);
}

const char* i_daemon_window()
{
    return SDL_getenv("XSCREENSAVER_WINDOW");
}

void i_set_window_host(uintptr_t host)
{
    sdl_window_mode = window_inside;
    saver_window.host = host;
}

void i_report_all_input()
{
    saver_window.all_input = true;
}

bool i_create_window(const char* title, const IconPixels* icon)
{
    if (!open_display()) return false;
    sdl_window = create_window(title);
    if (!sdl_window) {
        // The host's window says its own reason.
        if (sdl_window_mode != window_inside)
            std::fprintf(stderr, "marivane: the window cannot be created (%s)\n", SDL_GetError());
        close_video();
        return false;
    }
    watch_display_loss();
    if (sdl_window_mode == window_given) return true;
    set_icon(icon);
    i_hide_cursor();
    return true;
}

void i_show_window()
{
    if (sdl_window_mode == window_given) {
        push({msg_activate_app, 1});
        return;
    }
    claim_startup_id();
    SDL_ShowWindow(sdl_window);
    // A window inside another stays where that one is, and takes no focus from it.
    if (sdl_window_mode != window_inside) SDL_RaiseWindow(sdl_window);
    end_startup_notice();
    // Showing the window makes it the active application.
    push({msg_activate_app, 1});
    if (saver_window.all_input) push({msg_pointer_move, pointer_now()});
}

void i_destroy_window()
{
    if (sdl_window && sdl_window_mode == window_given) check_given_window(sdl_window);
    let_go_of_lost_display();
    if (!sdl_window) return;
    // The renderer lives on the window's connection: destroyed after it (and after the
    // video subsystem) it crashes under Wayland. The later release finds nothing to do.
    i_video_release();
    SDL_DestroyWindow(sdl_window);
    sdl_window = nullptr;
    if (sdl_window_mode == window_inside) destroy_window_in_host();
    close_video();
}

void i_hide_cursor()
{
    // The pointer's entry may come in the same turn as an end request, and be handled
    // after the window and SDL's video have gone: SDL's cursor is gone with them. Over a
    // picture in another program's window the pointer is that window's.
    if (sdl_window && sdl_window_mode != window_inside) SDL_ShowCursor(SDL_DISABLE);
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
        if (!end_watcher_running() || sdl_window_mode == window_given) {
            if (SDL_WaitEventTimeout(&event, unwatched_wait_ms)) translate(event);
        } else if (SDL_WaitEvent(&event)) {
            translate(event);
        } else {
            return;
        }
        pump();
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

// Xlib's own answer to a lost connection is exit(1) from inside whatever call met
// it, with the player thread still running. Our handlers return instead: the call
// fails, later calls on the dead connection return at once, and the program ends
// in order through its message loop.
#include "platform/sdl/display_loss.h"
#include "platform/i_end_request.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/wake_event_sdl.h"
#include "platform/shared/end_latch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<bool> lost{false};
wl_display* wayland_display = nullptr;
Display* watch_connection = nullptr;

int on_io_error(Display*)
{
    note_display_lost();
    return 0;
}

void on_io_error_exit(Display*, void*)
{
    note_display_lost();
}

// libwayland-client is SDL's, loaded by SDL when it runs on Wayland.
bool wayland_connection_failed()
{
    if (!wayland_display) return false;
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    using GetError = int (*)(wl_display*);
    auto get_error = reinterpret_cast<GetError>(dlsym(library, "wl_display_get_error"));
    bool failed = get_error && get_error(wayland_display) != 0;
    dlclose(library);
    return failed;
}

} // namespace

void note_display_lost()
{
    // Once: the wake-up itself may meet the dead connection and come back here.
    if (lost.exchange(true)) return;
    latch_end_request(end_display_lost);
    wake_event_loop();
}

void watch_display_loss()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl_window || !SDL_GetWindowWMInfo(sdl_window, &info)) return;
    if (info.subsystem == SDL_SYSWM_X11) {
        // Both: the process-wide handler would otherwise exit before the display's is asked.
        XSetIOErrorHandler(on_io_error);
        XSetIOErrorExitHandler(info.info.x11.display, on_io_error_exit, nullptr);
    } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
        wayland_display = info.info.wl.display;
    }
}

int open_display_watch()
{
    if (watch_connection) return ConnectionNumber(watch_connection);
    watch_connection = XOpenDisplay(nullptr);
    if (!watch_connection) return -1;
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(watch_connection, on_io_error_exit, nullptr);
    return ConnectionNumber(watch_connection);
}

void check_display_watch()
{
    // Reads what came; on a closed connection that is where the loss is noted.
    if (watch_connection) XPending(watch_connection);
}

void close_display_watch()
{
    if (watch_connection) XCloseDisplay(watch_connection);
    watch_connection = nullptr;
}

void forget_display()
{
    wayland_display = nullptr;
}

bool display_lost()
{
    return lost.load();
}

bool quit_means_display_lost()
{
    if (!wayland_connection_failed()) return false;
    note_display_lost();
    return true;
}

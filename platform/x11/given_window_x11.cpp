#include "platform/sdl/given_window.h"
#include "platform/sdl/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

struct GivenWindow {
    int lookup_errors = 0;           // while it is looked for
    Window window = 0;               // once followed
    XErrorHandler earlier = nullptr; // for every error not about it
};
GivenWindow followed;

int count_error(Display*, XErrorEvent*)
{
    ++followed.lookup_errors;
    return 0;
}

// The daemon may destroy its window before it ends us, or as it does (its windows go
// with it): Xlib's default answer to the next request on the window would be exit(1).
// For us that window is the display, so it is let go as a lost one, and the end comes
// in order. We make no window of our own here: any window or drawable that is not
// there (SDL asks of the window's parent, its root) is the window gone.
int on_error(Display* display, XErrorEvent* error)
{
    if (error->resourceid == followed.window || error->error_code == BadWindow || error->error_code == BadDrawable) {
        note_display_lost();
        return 0;
    }
    return followed.earlier ? followed.earlier(display, error) : 0;
}

} // namespace

// Asked on a connection of its own, before SDL opens the display: a window that is
// not there must give a line and a status, not Xlib's exit.
const char* find_given_window(uint64_t id, uintptr_t& native)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "the X display cannot be opened";
    const Window window = id == 0 ? DefaultRootWindow(display) : static_cast<Window>(id);
    XErrorHandler previous = XSetErrorHandler(count_error);
    followed.lookup_errors = 0;
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!found || followed.lookup_errors != 0) return "no such window";
    if (attributes.c_class == InputOnly) return "an input-only window shows nothing";
    native = static_cast<uintptr_t>(window);
    return nullptr;
}

namespace {

bool x_window_of(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void follow_given_window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x_window_of(window, info)) return;
    followed.window = info.info.x11.window;
    followed.earlier = XSetErrorHandler(on_error);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
    // Masks are per client: ours adds to what the daemon listens for, and never asks
    // for the presses, which only one client may have.
    XSelectInput(info.info.x11.display, info.info.x11.window,
                 attributes.your_event_mask | StructureNotifyMask | ExposureMask);
}

// Asked while errors about the window still come to on_error: SDL's teardown puts
// Xlib's own handler back before it reads what its connections have left, among them
// the error a wake-up sent to a destroyed window gave.
void check_given_window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x_window_of(window, info)) return;
    XWindowAttributes attributes;
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    XSync(info.info.x11.display, False);
}

#include "platform/sdl/startup_notice.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct StartupNotice {
    std::string id; // empty: no launch to end
};

StartupNotice notice;

// A message's bytes go out 20 to a client message, the first one marked as the first.
constexpr int bytes_per_message = 20;

bool x_window(SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return sdl_window && SDL_GetWindowWMInfo(sdl_window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// "remove: ID=<id>", the id quoted as the protocol quotes values (\ before " and \).
std::string remove_message(const std::string& id)
{
    std::string message = "remove: ID=\"";
    for (char c : id) {
        if (c == '"' || c == '\\') message += '\\';
        message += c;
    }
    return message + '"';
}

// Sent to the root window from a window of its own, as receivers put a message's
// pieces together by their window; the closing NUL goes too.
void broadcast(Display* display, const std::string& message)
{
    Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = PropertyChangeMask | StructureNotifyMask;
    Window sender = XCreateWindow(display, root, -100, -100, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                  CWOverrideRedirect | CWEventMask, &attributes);
    Atom first = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const char* bytes = message.c_str();
    const size_t length = message.size() + 1;
    for (size_t sent = 0; sent < length; sent += bytes_per_message) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = sender;
        event.xclient.message_type = sent == 0 ? first : more;
        event.xclient.format = 8;
        size_t count = length - sent < bytes_per_message ? length - sent : bytes_per_message;
        std::memcpy(event.xclient.data.b, bytes + sent, count);
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XDestroyWindow(display, sender);
    XFlush(display);
}

} // namespace

void claim_startup_id()
{
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (!id || !*id) return;
    notice.id = id;
    unsetenv("DESKTOP_STARTUP_ID");
    SDL_SysWMinfo info;
    if (!x_window(info)) return;
    Display* display = info.info.x11.display;
    begin_x_error_trap();
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_STARTUP_ID", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(notice.id.c_str()), static_cast<int>(notice.id.size()));
    end_x_error_trap();
}

void end_startup_notice()
{
    if (notice.id.empty()) return;
    SDL_SysWMinfo info;
    if (x_window(info)) {
        begin_x_error_trap();
        broadcast(info.info.x11.display, remove_message(notice.id));
        end_x_error_trap();
    }
    notice.id.clear();
}

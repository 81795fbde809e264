#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_syswm.h>
#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

// libX11's functions are taken from the copy SDL has loaded: the program itself
// needs no X library at link time, and runs where SDL uses Wayland only.
struct XLibrary {
    void* handle = nullptr;
    Display* display = nullptr;
    Bool (*query_extension)(Display*, const char*, int*, int*, int*) = nullptr;
    XErrorHandler (*set_error_handler)(XErrorHandler) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    Atom (*intern_atom)(Display*, const char*, Bool) = nullptr;
    int (*get_window_property)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                               unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
};

struct ErrorTrap {
    bool active = false;
    XErrorHandler previous = nullptr;
    int errors = 0;
};

XLibrary x_library;
ErrorTrap error_trap;

bool open_x_library()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl_window || !SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    x_library.display = info.info.x11.display;
    if (x_library.handle) return true;
    x_library.handle = SDL_LoadObject("libX11.so.6");
    if (!x_library.handle) return false;
    x_library.query_extension = reinterpret_cast<decltype(x_library.query_extension)>(
        SDL_LoadFunction(x_library.handle, "XQueryExtension"));
    x_library.set_error_handler = reinterpret_cast<decltype(x_library.set_error_handler)>(
        SDL_LoadFunction(x_library.handle, "XSetErrorHandler"));
    x_library.sync = reinterpret_cast<decltype(x_library.sync)>(SDL_LoadFunction(x_library.handle, "XSync"));
    x_library.intern_atom =
        reinterpret_cast<decltype(x_library.intern_atom)>(SDL_LoadFunction(x_library.handle, "XInternAtom"));
    x_library.get_window_property = reinterpret_cast<decltype(x_library.get_window_property)>(
        SDL_LoadFunction(x_library.handle, "XGetWindowProperty"));
    x_library.free = reinterpret_cast<decltype(x_library.free)>(SDL_LoadFunction(x_library.handle, "XFree"));
    return x_library.query_extension && x_library.set_error_handler && x_library.sync && x_library.intern_atom &&
           x_library.get_window_property && x_library.free;
}

bool has_extension(const char* name)
{
    int opcode = 0, event = 0, error = 0;
    return x_library.query_extension(x_library.display, name, &opcode, &event, &error);
}

int count_error(Display*, XErrorEvent*)
{
    ++error_trap.errors;
    return 0;
}

// OpenGL drivers reserve address space by the gigabyte (llvmpipe's compiler and its
// threads) and, short of it, crash instead of failing: seen under `ulimit -v` 1 GiB
// as SIGSEGV inside SDL_CreateRenderer, or a renderer that takes the memory the show
// needs. Below 4 GiB of address space they are not tried at all.
bool address_space_limited()
{
#if defined(__unix__)
    rlimit limit{};
    constexpr rlim_t enough = rlim_t(4) << 30;
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < enough;
#else
    return false;
#endif
}

} // namespace

bool graphics_card_likely()
{
    if (address_space_limited()) return false;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked) return SDL_strcasecmp(asked, "software") != 0;
    if (!open_x_library()) return true; // not X: the renderer's own name decides afterwards
    // Mesa's hardware drivers need DRI3 or DRI2; NVIDIA's own driver brings its GLX.
    // One round trip each; Xvfb, Xvnc and the like have none of them.
    return has_extension("DRI3") || has_extension("DRI2") || has_extension("NV-GLX");
}

bool window_manager_absent()
{
    if (!open_x_library()) return false;
    Display* display = x_library.display;
    const Atom check = x_library.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const int got = x_library.get_window_property(display, DefaultRootWindow(display), check, 0, 1, False,
                                                  XA_WINDOW, &type, &format, &count, &after, &value);
    if (value) x_library.free(value);
    return got != Success || count == 0;
}

bool renders_in_software_gl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned gl_renderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "swrast"));
}

void begin_x_error_trap()
{
    if (error_trap.active || !open_x_library()) return;
    x_library.sync(x_library.display, False);
    error_trap.errors = 0;
    error_trap.previous = x_library.set_error_handler(count_error);
    error_trap.active = true;
}

int end_x_error_trap()
{
    if (!error_trap.active) return 0;
    // Errors of the requests made so far arrive now, while they are still counted.
    x_library.sync(x_library.display, False);
    x_library.set_error_handler(error_trap.previous);
    error_trap.active = false;
    return error_trap.errors;
}

/*
 * Puts pictures in the window through plain Xlib: an SDL surface in the visual's own 32-bit format
 * shares its pixels with an XImage, whose rectangles are sent to the server. After open_x_pixels
 * succeeds, x_pixels_surface gives the surface to draw on and send_x_pixels shows what was drawn.
 * All of it works on x_pixels, which close_x_pixels resets.
 */
#include "platform/sdl/own_pixels.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The display, window and visual belong to SDL's window; the GC, surface and image are made here.
// A non-null gc marks the state as open.
struct XPixels {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Surface* surface = nullptr;
    XImage* image = nullptr; // over the surface's pixels
};

XPixels x_pixels;

// The visual's masks as an SDL format, the bits above the channels taken as alpha.
Uint32 format_of(const Visual& visual)
{
    // Masks ff0000, ff00 and ff leave ff000000 as alpha, which gives ARGB8888. With an alpha mask
    // of 0 SDL would name a format of 24 bits, and open_x_pixels would refuse it.
    const auto channels = static_cast<Uint32>(visual.red_mask | visual.green_mask | visual.blue_mask);
    return SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual.red_mask), static_cast<Uint32>(visual.green_mask),
                                      static_cast<Uint32>(visual.blue_mask), ~channels);
}

void free_image()
{
    if (x_pixels.image) {
        x_pixels.image->data = nullptr; // the surface's pixels, freed with it
        XDestroyImage(x_pixels.image);
    }
    x_pixels.image = nullptr;
    if (x_pixels.surface) SDL_FreeSurface(x_pixels.surface);
    x_pixels.surface = nullptr;
}

bool make_image(int width, int height)
{
    free_image();
    x_pixels.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, x_pixels.format);
    if (!x_pixels.surface) return false;
    x_pixels.image = XCreateImage(x_pixels.display, x_pixels.visual, static_cast<unsigned>(x_pixels.depth), ZPixmap,
                                  0, static_cast<char*>(x_pixels.surface->pixels), static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 32, x_pixels.surface->pitch);
    // The server sets how many bits a pixel of this depth takes; at any other number than 32 it
    // would misread the surface's rows.
    if (!x_pixels.image || x_pixels.image->bits_per_pixel != 32) {
        free_image();
        return false;
    }
    return true;
}

// The window's X connection and attributes; false when it is not on X.
bool window_attributes(SDL_SysWMinfo& info, XWindowAttributes& attributes)
{
    SDL_VERSION(&info.version);
    if (!sdl_window || !SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) && attributes.visual;
}

} // namespace

int x_window_depth()
{
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    return window_attributes(info, attributes) ? attributes.depth : 0;
}

bool open_x_pixels()
{
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    if (!window_attributes(info, attributes)) return false;
    const Uint32 format = format_of(*attributes.visual);
    if (SDL_BITSPERPIXEL(format) != 32 || SDL_PIXELTYPE(format) != SDL_PIXELTYPE_PACKED32) return false;
    x_pixels.display = info.info.x11.display;
    x_pixels.window = info.info.x11.window;
    x_pixels.visual = attributes.visual;
    x_pixels.depth = attributes.depth;
    x_pixels.format = format;
    begin_x_error_trap();
    // XCreateGC returns before the server has answered, so a refusal shows only as an error in the
    // trap, not as a null GC.
    x_pixels.gc = XCreateGC(x_pixels.display, x_pixels.window, 0, nullptr);
    if (end_x_error_trap() != 0 || !x_pixels.gc) {
        close_x_pixels();
        return false;
    }
    return true;
}

// Ask again before each drawing: after a change of size the old surface is freed and a kept
// pointer dangles. Null when not open, when the window has no area or when the image cannot be
// made.
SDL_Surface* x_pixels_surface()
{
    if (!x_pixels.gc) return nullptr;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl_window, &width, &height);
    if (x_pixels.surface && x_pixels.surface->w == width && x_pixels.surface->h == height) return x_pixels.surface;
    return width > 0 && height > 0 && make_image(width, height) ? x_pixels.surface : nullptr;
}

int send_x_pixels(const SDL_Rect* rects, int count)
{
    if (!x_pixels.image) return -1;
    for (int i = 0; i < count; ++i)
        XPutImage(x_pixels.display, x_pixels.window, x_pixels.gc, x_pixels.image, rects[i].x, rects[i].y, rects[i].x,
                  rects[i].y, static_cast<unsigned>(rects[i].w), static_cast<unsigned>(rects[i].h));
    // Waits until the server has handled the rectangles, so that frames do not pile up in the
    // connection.
    XSync(x_pixels.display, False);
    return 0;
}

void close_x_pixels()
{
    free_image();
    // A lost connection takes its GC with it; a word to it would only fail.
    if (x_pixels.gc && !display_lost()) XFreeGC(x_pixels.display, x_pixels.gc);
    x_pixels = XPixels{};
}

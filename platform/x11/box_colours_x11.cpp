// SDL's box on X takes a colour's three 8-bit channels, side by side, for its pixel
// value, which only a 24-bit screen reads as that colour: on a screen of 256 colours
// from a palette the values index whatever the palette holds, and the button's label
// came out black on black. So the colours are asked of the screen's colour map, and
// their pixel values given to SDL in the channels' place.
#include "platform/x11/box_colours_x11.h"

#include <X11/Xlib.h>

namespace {

struct BoxColours {
    Display* connection = nullptr; // the colours allocated through it are freed with it
    SDL_MessageBoxColorScheme scheme{};
};

BoxColours box_colours;

// SDL's scheme for its box (background, text, button border, background, selected),
// which it shows as these on a 24-bit screen.
constexpr SDL_MessageBoxColor wanted[SDL_MESSAGEBOX_COLOR_MAX] = {
    {56, 54, 53}, {209, 207, 205}, {140, 135, 129}, {105, 102, 99}, {205, 202, 53}};
// Where the colour map has no room for them: each as black or white.
constexpr bool light[SDL_MESSAGEBOX_COLOR_MAX] = {false, true, true, false, true};

SDL_MessageBoxColor as_channels(unsigned long pixel)
{
    return {Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel)};
}

bool allocate(Display* display, Colormap map, const SDL_MessageBoxColor& colour, unsigned long& pixel)
{
    XColor asked{};
    asked.red = static_cast<unsigned short>(colour.r * 257);
    asked.green = static_cast<unsigned short>(colour.g * 257);
    asked.blue = static_cast<unsigned short>(colour.b * 257);
    asked.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, map, &asked)) return false;
    pixel = asked.pixel;
    return true;
}

} // namespace

const SDL_MessageBoxColorScheme* box_colour_scheme()
{
    if (!box_colours.connection) box_colours.connection = XOpenDisplay(nullptr);
    Display* display = box_colours.connection;
    if (!display) return nullptr;
    const int screen = DefaultScreen(display);
    if (DefaultDepth(display, screen) > 24) return nullptr;
    const Colormap map = DefaultColormap(display, screen);
    bool allocated = true;
    unsigned long pixels[SDL_MESSAGEBOX_COLOR_MAX] = {};
    for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX && allocated; ++i)
        allocated = allocate(display, map, wanted[i], pixels[i]);
    for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) {
        const unsigned long fallback = light[i] ? WhitePixel(display, screen) : BlackPixel(display, screen);
        box_colours.scheme.colors[i] = as_channels(allocated ? pixels[i] : fallback);
    }
    return &box_colours.scheme;
}

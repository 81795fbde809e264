// What SDL needs on Windows before it starts, set once before the entry point.
#include <SDL.h>

namespace {

struct SdlStart {
    SdlStart()
    {
        // main is the program's own entry point, not SDL's wrapper.
        SDL_SetMainReady();
        // The one video driver there. Naming it also tells the window code that no
        // X11 or Wayland variable is to be looked for.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "windows");
        // The window and the task bar show the icon built into the executable.
        SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, "101");
        SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON_SMALL, "101");
        // The whole screen in real pixels, not a scaled-down desktop that the
        // system enlarges again.
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    }
};

const SdlStart sdl_start;

} // namespace

// The failure box's colours as the X screen it shows on stores them.
#pragma once
#include <SDL.h>

// SDL's own colours for its box, as pixel values of the default X screen's colour
// map; none (SDL's default) where no X display opens or its pixel values are wider
// than three 8-bit channels. Called in the box's process, before the box: the
// connection that holds the colours stays open until that process ends.
const SDL_MessageBoxColorScheme* box_colour_scheme();

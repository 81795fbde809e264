// A screen format as SDL describes it, as the conversion packs its pixels.
#pragma once
#include "platform/shared/soft/convert_scaled.h"

#include <SDL.h>

// False for formats the conversion does not fill: indexed, or other than 16 or 32
// bits a pixel. SDL keeps a channel wider than 8 bits as a negative loss in its byte.
inline bool layout_of_format(const SDL_PixelFormat& format, PixelLayout& layout)
{
    if (format.BytesPerPixel != 2 && format.BytesPerPixel != 4) return false;
    if (SDL_ISPIXELFORMAT_INDEXED(format.format) || format.Rmask == 0) return false;
    layout.bytes = format.BytesPerPixel;
    layout.red_shift = format.Rshift, layout.green_shift = format.Gshift, layout.blue_shift = format.Bshift;
    layout.red_loss = static_cast<int8_t>(format.Rloss);
    layout.green_loss = static_cast<int8_t>(format.Gloss);
    layout.blue_loss = static_cast<int8_t>(format.Bloss);
    layout.fixed_bits = format.Amask;
    return true;
}

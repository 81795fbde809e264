// Writes one presented frame as an 8-bit indexed PNG with its 256-entry palette.
#pragma once
#include "platform/i_surface.h"

#include <string>

bool write_indexed_png(const std::string& path, const Surface& frame, const Palette& palette);

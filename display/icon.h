// The window's icon: the 32x32 image of icon group 101.
#pragma once
#include "platform/i_window.h"

bool load_window_icon(IconPixels* out);

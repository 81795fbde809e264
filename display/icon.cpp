#include "display/icon.h"

bool load_window_icon(IconPixels*)
{
    return false;
}

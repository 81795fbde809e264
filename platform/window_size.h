// The size of a framed window: 640x480 times the largest whole factor, up to 2, that
// fits the usable part of the desktop, and never less than one whole picture.
#pragma once

struct WindowSize {
    int width;
    int height;
};

constexpr WindowSize framed_window_size(int usable_width, int usable_height)
{
    constexpr int picture_width = 640, picture_height = 480, largest_factor = 2;
    int factor = largest_factor;
    while (factor > 1 && (picture_width * factor > usable_width || picture_height * factor > usable_height)) --factor;
    return {picture_width * factor, picture_height * factor};
}

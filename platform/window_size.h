// The size of a framed window: 640x480 times the largest whole factor, up to 2, that
// fits the usable part of the desktop; on a desktop smaller than one picture, the
// largest window of the picture's 4:3 shape that fits it (the picture is shrunk).
#pragma once

struct WindowSize {
    int width;
    int height;
};

constexpr WindowSize framed_window_size(int usable_width, int usable_height)
{
    constexpr int picture_width = 640, picture_height = 480, largest_factor = 2;
    if (usable_width <= 0 || usable_height <= 0) return {picture_width, picture_height}; // not known
    if (usable_width < picture_width || usable_height < picture_height) {
        if (usable_width * picture_height > usable_height * picture_width)
            return {usable_height * picture_width / picture_height, usable_height};
        return {usable_width, usable_width * picture_height / picture_width};
    }
    int factor = largest_factor;
    while (factor > 1 && (picture_width * factor > usable_width || picture_height * factor > usable_height)) --factor;
    return {picture_width * factor, picture_height * factor};
}

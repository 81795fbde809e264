// A fish strip: three animation frames of 42 columns side by side, each the same
// body with its own tail pose, the head at the right.
#pragma once
#include "tools/images/picture.h"

#include <string_view>
#include <vector>

using Grid = std::vector<std::string_view>;

struct FishArt {
    const char* name;
    int height;
    std::vector<Rgb> colours;
    std::string_view legend; // the character of colour i stands at position i
    const Grid* body;
    const Grid* tails;                  // the three tail poses side by side, one blank column
                                        // apart, each painted over its frame's left columns
    const Grid* frame0_overlay = nullptr; // drawn over frame 0 only (blanks keep the frame)
};

inline constexpr int fish_frame_width = 42;

Picture draw_fish_strip(const FishArt& art);

// The size of the capture's output frames: the intro's 640x480 picture blown up by a
// whole number, alone (--scale) or centred on black in a frame of a given size (--size).
#pragma once
#include <cstdint>
#include <string>

struct CaptureOptions;

constexpr int32_t max_size_width = 7680, max_size_height = 4320;

// Where the picture sits in the output frame.
struct FrameLayout {
    int32_t width = 0, height = 0; // the output frame
    int32_t scale = 1;             // each picture pixel as scale x scale output pixels
    int32_t left = 0, top = 0;     // the picture's top left corner; black around it
};

// "1920x1080", "1080p" or "4k" (3840x2160), letters in any case, from 640x480 up
// to the maximum; false, and the size kept, otherwise.
bool parse_frame_size(const std::string& text, int32_t& width, int32_t& height);
// The picture at `scale` filling the frame, or (given a size) at the largest whole
// scale that fits in it, centred: the margins rounded down to even numbers, so the
// blocks of a 4:2:0 encoding's colour pairs never straddle the picture's edge.
FrameLayout frame_layout(int32_t picture_width, int32_t picture_height, int32_t scale, int32_t size_width = 0,
                         int32_t size_height = 0);
// The layout of the run's output frames, from --scale or --size.
FrameLayout capture_layout(const CaptureOptions& options);

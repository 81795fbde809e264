// The size of the capture's output frames: the intro's 640x480 picture blown up by a
// whole number, alone (--scale) or centred on black in a frame of a given size (--size),
// there at the largest whole scale that fits or filling it at any scale (--fit sharp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CaptureOptions;

constexpr int32_t max_size_width = 7680, max_size_height = 4320;

// How the picture fills a --size frame.
enum class FrameFit {
    whole, // the largest whole scale that fits: every pixel a square block
    sharp, // any scale: see SharpTable
};

// --fit sharp: each pixel blown up k times (k the smallest whole number at or above
// the fitting scale), then one area-averaged step down to the shown size. The blown-up
// copies of a pixel are alike, so each output pixel takes the share of the source
// pixels its area covers: per axis, at most two, `first` and `second`, the first with
// `weight` 256ths (its covered length times 256 over the output pixel's, rounded to
// nearest, halves up) and the second with the rest. Computed once per size.
struct SharpAxis {
    std::vector<int32_t> first, second; // source pixels (second clamped to the last)
    std::vector<uint16_t> weight;       // 0 to 256
};
struct SharpTable {
    SharpAxis columns, rows; // one entry per output column and row of the shown picture
};

// Where the picture sits in the output frame.
struct FrameLayout {
    int32_t width = 0, height = 0;             // the output frame
    int32_t scale = 1;                         // each picture pixel as scale x scale output pixels (sharp: k)
    int32_t left = 0, top = 0;                 // the picture's top left corner; black around it
    int32_t shown_width = 0, shown_height = 0; // the picture's size in the frame
    std::shared_ptr<const SharpTable> sharp;   // --fit sharp's weights, else none
};

// "1920x1080", "1080p" or "4k" (3840x2160), letters in any case, from 640x480 up
// to the maximum; false, and the size kept, otherwise.
bool parse_frame_size(const std::string& text, int32_t& width, int32_t& height);
// "whole" or "sharp"; false, and the fit kept, otherwise.
bool parse_frame_fit(const std::string& text, FrameFit& fit);
// The picture at `scale` filling the frame, or (given a size) at the largest whole
// scale that fits in it, centred: the margins rounded down to even numbers, so the
// blocks of a 4:2:0 encoding's colour pairs never straddle the picture's edge. With
// FrameFit::sharp the picture fills the frame's width or height at any scale, its
// other side rounded down (both to even numbers, for the same colour pairs).
FrameLayout frame_layout(int32_t picture_width, int32_t picture_height, int32_t scale, int32_t size_width = 0,
                         int32_t size_height = 0, FrameFit fit = FrameFit::whole);
// The layout of the run's output frames, from --scale or --size and --fit.
FrameLayout capture_layout(const CaptureOptions& options);

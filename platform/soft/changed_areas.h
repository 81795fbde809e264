// What changed since the last frame shown: the frame is compared with its
// predecessor in tiles of 16 x 16 pixels, band by band, so that only those parts are
// converted and sent to the screen. Most of a frame of the show stays as it was.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>
#include <vector>

constexpr int32_t tile_size = 16;
// Dirty tiles of a band closer than this many clean ones are sent as one rectangle:
// fewer, larger updates cost the display server less than many small ones.
constexpr int32_t joined_gap = 2;
constexpr int32_t max_changed_areas = 512;

struct FrameHistory {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> indices; // the last frame shown, rows end to end
    bool valid = false;           // false: nothing to compare with, all of it has changed
};

// Makes room for a `width` x `height` frame; false when that memory is not to be had.
bool prepare_history(FrameHistory& history, int32_t width, int32_t height);
// The next frame compares against nothing: all of it will count as changed.
void forget_history(FrameHistory& history);

// The rectangles of `shown` that differ from the last frame, at most
// max_changed_areas of them into `areas`, and `shown` kept as the new last frame.
// The whole frame when the history is not valid.
int32_t find_changed_areas(FrameHistory& history, const Surface& shown, Rect* areas);

// What changed since the last frame shown: the frame is compared with its
// predecessor in tiles of a few pixels, band by band, so that only those parts are
// converted and sent to the screen. Most of a frame of the show stays as it was.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>
#include <vector>

// Small tiles follow the moving shapes closely: on a large screen every frame pixel
// sent costs the display server dozens of screen pixels, far more than the few more
// rectangles cost. 4 x 2 tiles mark about 17% of a show frame where 6% of its pixels
// change (16 x 16 ones marked 36%).
constexpr int32_t tile_width = 4;
constexpr int32_t band_rows = 2;
// Dirty tiles of a band closer than this many clean ones are sent as one rectangle,
// and a band's rectangle that continues one of the band above with the same columns
// joins it: fewer, larger updates cost the display server less than many small ones.
constexpr int32_t joined_gap = 2;
constexpr int32_t max_changed_areas = 2048;
// Changes over more than this share (in percent) of the frame are sent as the whole
// frame: the first frames of the farewell fade recolour nearly every pixel, and one
// rectangle of all of it costs the server less than hundreds that leave out the rest.
constexpr int64_t mostly_changed = 75;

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
// `recoloured` (256 entries, or none) marks the palette entries whose colour on the
// screen changed since then: their pixels have changed too, even where the index is
// the same, while a fade leaves the pixels of the colours it has finished with (black)
// alone. The whole frame when the history is not valid, the changes need more
// rectangles or they cover most of it.
int32_t find_changed_areas(FrameHistory& history, const Surface& shown, Rect* areas,
                           const bool* recoloured = nullptr);

// --poster FILE.png: one frame of the run as a PNG like the capture's PNG frames
// (indexed, or RGB with --size), and an .mp4's or .mkv's cover: the frame one second into the show, or the frame
// written nearest to it when the run does not hold it.
#pragma once
#include "capture/arguments/capture_options.h"
#include "platform/i_surface.h"

#include <cstdint>

// Before the run (an earlier file at the name is refused with the other outputs).
void poster_start(const CaptureOptions& options);
// Each frame written, in order, `index` counted from 1 as presented.
void poster_offer(uint32_t index, const Surface& shown, const Palette& palette);
// At the run's end, before the outputs close: the latest frame, if none was chosen,
// becomes the poster (and the cover).
void poster_settle();
// The PNG of the chosen frame into the file, in place of an earlier one; true with
// no --poster or no frame written.
bool poster_write();

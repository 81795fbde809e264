// When the intro's phases begin, as the capture sees them after each frame: the
// chapters of an encoded video.
#pragma once
#include <cstdint>
#include <vector>

struct VideoChapter {
    const char* title;
    uint32_t first_frame; // from 0, the file's first frame
    uint32_t end_frame;   // one past its last
};

void phases_reset();
// After frame `index` (from 1) is presented.
void phases_observe(uint32_t index);
// The first frame (from 1) presented in the show, or 0 before it.
uint32_t show_first_frame();
// The chapters of the frames skip + 1 to skip + written: each phase from the frame
// it begins with, clipped to that span; none that lies outside it.
std::vector<VideoChapter> phase_chapters(uint32_t skip, uint32_t written);

// A libxmp playback mixed into buffers of any length, one libxmp frame at a time:
// the one mixing step of the desktop's sound system (intro and capture tool) and of
// the page's worklet.
//
// libxmp's own buffer loop (xmp_play_buffer) copies frame after frame until the buffer
// is full and never returns when a frame holds no sound at all. libxmp 4.5.0 makes
// such frames for a module without channels whose first order names a missing
// pattern: its player then starts on that order, whose tempo its scan never set
// (0), and every frame is 0 samples long. Here a frame with no samples (or more than
// libxmp's largest) ends the playback, so a buffer of N frames costs at most N + 1
// libxmp frames, whatever the module.
#pragma once
// For the web, libxmp's header includes emscripten.h inside its extern "C" block,
// where emscripten.h's templates do not compile; included first, it is skipped there.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <xmp.h>

#include <cstdint>

struct ModuleMix {
    const char* frame = nullptr; // libxmp's last frame, valid until its next one
    int frame_bytes = 0;
    int copied_bytes = 0;
    bool ended = false;
};

// A playback started afresh (after xmp_start_player): nothing of an earlier frame is left.
void module_mix_start(ModuleMix& mix);

// Fills `frames` interleaved 16-bit stereo frames. At the end of the playback (libxmp's
// end, `loop_limit` passes when it is above 0, or a frame that is no sound) the rest is
// silence, and so is every later buffer. False once the playback has ended, from the
// buffer that holds its last sound on.
bool module_mix(ModuleMix& mix, xmp_context context, int16_t* stereo, uint32_t frames, int loop_limit);

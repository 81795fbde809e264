// Driving and inspecting the sound system from outside: the capture tool mixes in
// step with its virtual frames, the tests look at the player's state.
#pragma once
#include "platform/frame_rate.h"

#include <cstdint>

// Mixes until `total_frames` sample frames have gone to the output since it opened,
// with the music volume as it is now. Only for an output driven by the frames
// (the headless backend); nothing happens otherwise or when no output is open.
void sound_drive_to(uint64_t total_frames);
// The sample frames due after `presents` frames at `rate`: the frame_time of the
// last of them in samples.
uint64_t sound_frames_for_presents(uint64_t presents, FrameRate rate);

struct SoundStatus {
    bool output_open = false;
    bool output_is_device = false; // false while open: the silent output
    bool player_running = false;
    uint64_t mixed_frames = 0;     // since the output opened
    uint32_t queued_frames = 0;    // mixed and not yet played
    uint32_t playback = 0;         // the playing handle, or 0
    int32_t position = -1;         // order position of the playing module, or -1
    int32_t row = -1;
    int32_t loop_count = 0;        // times the module has passed its end
};

SoundStatus sound_status();

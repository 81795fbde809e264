// The audio output that the sound system feeds: 44100 Hz, 16-bit signed stereo,
// interleaved left/right, in the machine's byte order. The sound system calls these
// under its own lock, from the drawing thread or from its player thread.
#pragma once
#include <cstdint>

constexpr uint32_t audio_rate = 44100;
constexpr uint32_t audio_channels = 2;

// Opens the output; false when there is none (the sound system then goes silent).
bool i_audio_open();
// Sample frames queued and not yet played.
uint32_t i_audio_queued_frames();
void i_audio_queue(const int16_t* stereo, uint32_t frames);
// Drops what is queued and not yet played.
void i_audio_clear();
// Nothing happens when it is not open.
void i_audio_close();
// True when no clock consumes the output: the frames drive the mixing
// (sound_drive_to) and the sound system runs no player thread.
bool i_audio_driven_by_frames();

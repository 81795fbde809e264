// The music as a FLAC file: the mixed samples (44100 Hz 16-bit stereo) through
// FFmpeg's FLAC encoder (libavcodec) into a .flac file (libavformat). Every failure
// is said on stderr once; after one, nothing more is written.
#pragma once
#include "capture/arguments/audio_format.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Empty where this build writes `format`, else the line that says it does not.
std::string audio_encoder_missing(AudioFormat format);
// Starts the FLAC file in `file`, a new file open for reading and writing (the muxer
// goes back to its header at the end); `name` is for the messages.
bool audio_encoder_open(std::FILE* file, const std::string& name);
// The samples as they are mixed, on the thread that mixes them.
void audio_encoder_take_samples(const int16_t* stereo, uint32_t frames);
// The last samples, the encoder's last packets and the header's totals; the file
// stays open. False if anything failed, now or before.
bool audio_encoder_close();

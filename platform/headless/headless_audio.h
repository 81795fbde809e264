// The headless audio output: the music as a WAV file (44100 Hz, 16-bit stereo), mixed
// in step with the virtual frames through sound_drive_to, and to a listener (the
// capture's video). Without either the output does not open and nothing is mixed at all.
#pragma once
#include <cstdint>
#include <cstdio>

// Creates the WAV file that the next opening of the output writes to; false (and
// a line on standard error) when it cannot be created. Something already at the
// name is never replaced nor followed if it is a link; only a device is written into.
bool headless_audio_write_wav(const char* path);
// The same into a file already open for writing (the capture's, under a hidden name),
// which the finish closes; `name` is for the messages.
bool headless_audio_write_wav_into(std::FILE* file, const char* name);
// The first `frames` sample frames mixed are left out of the file (the capture's
// frames before --from); set after headless_audio_write_wav, which clears it.
void headless_audio_skip(uint64_t frames);
// Every block of samples, as it is mixed, also goes to `listener` (null: none); the
// output opens for it even without a WAV file.
using SampleListener = void (*)(const int16_t* stereo, uint32_t frames);
void headless_audio_listen(SampleListener listener);
// Completes and closes the WAV file (a run that never opened the output leaves an
// empty one), first cutting it to its first `kept_frames` sample frames if it holds
// more. The closing of the output completes it already but leaves it open for this.
// The result is headless_audio_ok().
bool headless_audio_finish(uint64_t kept_frames = UINT64_MAX);
// False once a write, the header or the close has failed: the file is not to be trusted.
bool headless_audio_ok();

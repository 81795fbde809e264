// The headless audio output: the music as a WAV file (44100 Hz, 16-bit stereo), mixed
// in step with the virtual frames through sound_drive_to. Without a WAV file the
// output does not open and nothing is mixed at all.
#pragma once

// The program named at the start of every line on standard error ("marivane").
void headless_audio_name_program(const char* name);
// Creates the WAV file that the next opening of the output writes to; false (and
// a line on standard error) when it cannot be created. Something already at the
// name is never replaced nor followed if it is a link; only a device is written into.
bool headless_audio_write_wav(const char* path);
// Completes the WAV file if the output has not closed it yet (a run that never
// opened the output leaves an empty one). The result is headless_audio_ok().
bool headless_audio_finish();
// False once a write, the header or the close has failed: the file is not to be trusted.
bool headless_audio_ok();

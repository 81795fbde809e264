// The sound system: plays tracker modules (through libxmp) in the background and
// feeds the audio output. Every operation may be called from the drawing thread
// while the player mixes.
#pragma once
#include <cstdint>

struct SoundModule;

// Resets the sound system to its defaults (automatic output, 44100 Hz). Always succeeds.
bool i_sound_startup();
// Opens the output: the system's audio output, or a silent one that mixes and
// discards at the same pace when none opens. False only when it is already open.
bool i_sound_init();
// Starts the player thread; polling 0 selects the default period of 20 ms. For an
// output driven by the frames (headless) no thread starts. False when the thread
// cannot be made: nothing is heard then (one line on standard error, unless the
// output is the silent one, which has said so).
bool i_sound_start_background_play(uint32_t polling_ms);
// A module object, or null when the file is missing or no module.
SoundModule* i_sound_load_module(const char* path);
// Starts playing from the first position, looping to the restart position when
// `loop` is set; master volume 64. A playback handle 1 to 16, or 0 (no such module).
// One module plays at a time: a new play replaces the playing one, whose handle
// then does nothing.
uint32_t i_sound_play_module(SoundModule* module, bool loop);
// 0 (silent) to 64 (the module's own level, also for anything above), linear in
// amplitude, applied from the next mixing pass. False for a handle not playing.
bool i_sound_set_music_volume(uint32_t playback, uint32_t volume);
// False for a handle not playing.
bool i_sound_stop_module(uint32_t playback);
// Stops the module first if it plays. False for a module not loaded (or already freed).
bool i_sound_free_module(SoundModule* module);
// Ends the player thread and waits for it. Nothing happens when none runs.
bool i_sound_stop_background_play();
// Ends the player thread if it still runs, frees the modules still loaded and
// closes the output. Nothing happens when it is not open.
bool i_sound_close();

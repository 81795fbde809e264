// The intro's music: the module's way from the resources through a private temporary
// file to the sound system, playback from the end of the opening, the fade's volume,
// and the shutdown. No result of the sound system is ever shown: a missing piece
// makes the show silent.
#pragma once
#include "platform/i_resource.h"
#include "platform/i_sound.h"

#include <cstdint>
#include <string>

// The module's bytes as they lie in the executable; size 0 when it is missing.
extern const ResourceData module_resource;
// The temporary file the module was written to; empty when none was made.
extern std::string module_file_path;
extern SoundModule* music_module;
extern uint32_t music_playback;     // 1 to 16, or 0 for none
// Set before the run (--mute): no module file is written and the sound system is never
// started, so no audio output opens; the pause and the frames stay as they are.
extern bool music_muted;

constexpr uint32_t module_pause_ms = 2000;

void write_module_file();
void music_startup();
void music_play();
void music_set_volume(uint32_t volume);
// Each step only if its handle exists; may run twice; deletes the file.
void music_shutdown();

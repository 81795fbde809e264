#pragma once
#include <cstdint>
void write_module_file();
void music_startup();
void music_play();
void music_set_volume(uint32_t volume);
void music_shutdown();

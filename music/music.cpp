#include "music/music.h"
#include "platform/i_timer.h"
void write_module_file() { i_sleep_ms(2000); }
void music_startup() {}
void music_play() {}
void music_set_volume(uint32_t) {}
void music_shutdown() {}

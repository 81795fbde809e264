#include "music/music.h"
#include "platform/i_end_request.h"
#include "platform/i_system.h"

namespace {

ResourceData locate_module()
{
    ResourceData found{nullptr, 0};
    i_find_resource(resource_rcdata, "#100", &found);
    return found;
}

} // namespace

// Located before the entry point, as the first thing the program does.
const ResourceData module_resource = locate_module();
std::string module_file_path;
SoundModule* music_module = nullptr;
uint32_t music_playback = 0;
bool music_muted = false;

void write_module_file()
{
    // A unique file only the user can read, made exclusively: a name known in
    // advance in a shared directory could be a link planted by someone else.
    if (module_resource.data && !music_muted)
        i_write_temp_file("tidepool", module_resource.data, module_resource.size, module_file_path);
    // An end requested from outside cuts it short.
    i_pause_unless_ended(module_pause_ms);
}

void music_startup()
{
    if (music_muted) return;
    i_sound_startup();
    i_sound_init();
    i_sound_start_background_play(0);
    music_module = module_file_path.empty() ? nullptr : i_sound_load_module(module_file_path.c_str());
}

void music_play()
{
    if (music_module) music_playback = i_sound_play_module(music_module, true);
}

void music_set_volume(uint32_t volume)
{
    if (music_playback) i_sound_set_music_volume(music_playback, volume);
}

void music_shutdown()
{
    if (music_playback) {
        i_sound_stop_module(music_playback);
        music_playback = 0;
    }
    if (music_module) {
        i_sound_free_module(music_module);
        music_module = nullptr;
    }
    i_sound_stop_background_play();
    i_sound_close();
    i_remove_file(module_file_path);
    module_file_path.clear();
}

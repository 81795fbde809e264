// The module file that the sound system loads, whatever it holds: loading it, and
// playing a little of whatever loads, at full and at half volume, neither crashes nor
// leaks, and the sound system closes cleanly after each.
#include "platform/headless/headless_audio.h"
#include "platform/i_sound.h"
#include "platform/shared/sound/sound_drive.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr uint64_t tenth_of_a_second = 4410;

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string prepare()
{
    char folder[] = "/tmp/marivane-fuzz-module-XXXXXX";
    if (!mkdtemp(folder)) broken("no folder for the module file");
    static std::string made = folder;
    std::atexit([] {
        std::remove((made + "/tidepool").c_str());
        rmdir(made.c_str());
    });
    return made + "/tidepool";
}

void write_module(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) broken("cannot write the module file");
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// What the intro does with a module that loaded, in short.
void play_a_little(SoundModule* module)
{
    uint32_t playback = i_sound_play_module(module, true);
    if (playback == 0) return;
    sound_drive_to(tenth_of_a_second);
    i_sound_set_music_volume(playback, 32);
    sound_drive_to(2 * tenth_of_a_second);
    if (!i_sound_stop_module(playback)) broken("a playing module cannot be stopped");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = prepare();
    write_module(path, data, size);
    // Mixed into nothing, driven here instead of by a player thread.
    headless_audio_write_wav("/dev/null");
    i_sound_startup();
    i_sound_init();
    i_sound_start_background_play(0);
    if (SoundModule* module = i_sound_load_module(path.c_str())) {
        play_a_little(module);
        if (!i_sound_free_module(module)) broken("a loaded module cannot be freed");
    }
    i_sound_stop_background_play();
    i_sound_close();
    headless_audio_finish();
    return 0;
}

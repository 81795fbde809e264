/*
 * Appends each sound call's name, arguments and the present count to fake_sound.calls through
 * record, and makes no sound. Loading also keeps the path and the file's bytes, so a test can
 * check them once the file is gone. The log is one global that nothing here clears; a test assigns
 * a fresh FakeSound before its run.
 */
#include "fake_sound.h"
#include "platform/headless/headless.h"
#include "platform/i_sound.h"

#include <fstream>
#include <iterator>

FakeSound fake_sound;

namespace {

// Any non-null pointer stands for the one module.
SoundModule* const the_module = reinterpret_cast<SoundModule*>(&fake_sound);

bool record(const char* operation, uint64_t argument = 0, uint32_t volume = 0)
{
    fake_sound.calls.push_back({operation, argument, volume, headless.presents});
    return true;
}

} // namespace

std::vector<std::string> operations_called()
{
    std::vector<std::string> names;
    // A fade's 128 set_volume calls in a row come out as one name; other repeats are kept.
    for (const SoundCall& call : fake_sound.calls)
        if (names.empty() || call.operation != "set_volume" || names.back() != "set_volume")
            names.push_back(call.operation);
    return names;
}

bool i_sound_startup() { return record("startup"); }
bool i_sound_init() { return record("init"); }
bool i_sound_start_background_play(uint32_t polling_ms) { return record("start_background", polling_ms); }

SoundModule* i_sound_load_module(const char* path)
{
    record("load");
    fake_sound.loaded_path = path;
    std::ifstream in(path, std::ios::binary);
    fake_sound.loaded_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A path that cannot be opened reads as no bytes, so it gives null just as load_fails does.
    return fake_sound.load_fails || fake_sound.loaded_bytes.empty() ? nullptr : the_module;
}

uint32_t i_sound_play_module(SoundModule* module, bool loop)
{
    // The loop flag travels in the volume field as 1 or 0.
    record("play", module == the_module, loop);
    return module ? 3 : 0;
}

bool i_sound_set_music_volume(uint32_t playback, uint32_t volume) { return record("set_volume", playback, volume); }
bool i_sound_stop_module(uint32_t playback) { return record("stop", playback); }
bool i_sound_free_module(SoundModule* module) { return record("free", module == the_module); }
bool i_sound_stop_background_play() { return record("stop_background"); }
bool i_sound_close() { return record("close"); }

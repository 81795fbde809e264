// The sound system on the page. The music is mixed by a player of its own in the
// page's audio worklet, on the audio thread, so it goes on while the page is hidden
// and gets no frames; this side keeps the modules and the playback handles and
// sends the worklet what to play. The one value shared while playing is the volume.
#include "platform/i_sound.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

struct SoundModule {
    std::vector<uint8_t> bytes;
    bool loaded = false;
};

namespace {

constexpr uint32_t full_volume = 64;
constexpr uint32_t max_modules = 4;
constexpr uint32_t max_playback_handle = 16;
constexpr long max_module_bytes = 64L << 20;

struct SoundState {
    bool open = false;
    SoundModule* playing = nullptr;
    uint32_t playback = 0;
    uint32_t last_playback = 0;
};

SoundModule modules[max_modules];
SoundState sound;

// The page's audio side, made by the click that started the intro; without it the
// show is silent.
EM_JS(void, web_audio_play, (const uint8_t* bytes, int size, int loop), {
    const audio = Module['marivaneAudio'];
    if (audio) audio.play(HEAPU8.slice(bytes, bytes + size), loop !== 0);
});

EM_JS(void, web_audio_stop, (), {
    const audio = Module['marivaneAudio'];
    if (audio) audio.stop();
});

EM_JS(void, web_audio_volume, (int volume), {
    const audio = Module['marivaneAudio'];
    if (audio) audio.volume(volume);
});

SoundModule* known_module(SoundModule* module)
{
    for (SoundModule& slot : modules)
        if (&slot == module && slot.loaded) return module;
    return nullptr;
}

void end_playback()
{
    if (!sound.playing) return;
    web_audio_stop();
    sound.playing = nullptr;
    sound.playback = 0;
}

bool read_module_file(const char* path, std::vector<uint8_t>& out)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool fine = std::fseek(file, 0, SEEK_END) == 0;
    long size = fine ? std::ftell(file) : -1;
    fine = fine && size > 0 && size <= max_module_bytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (fine) {
        out.resize(static_cast<size_t>(size));
        fine = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    return fine;
}

} // namespace

bool i_sound_startup()
{
    web_audio_volume(full_volume);
    return true;
}

bool i_sound_init()
{
    if (sound.open) return false;
    sound.open = true;
    return true;
}

// The worklet is the player: nothing to start here.
bool i_sound_start_background_play(uint32_t)
{
    return true;
}

// Whether the bytes are a module only the worklet's player can tell; a file it
// cannot play makes the show silent there.
SoundModule* i_sound_load_module(const char* path)
{
    if (!path) return nullptr;
    for (SoundModule& slot : modules) {
        if (slot.loaded) continue;
        if (!read_module_file(path, slot.bytes)) {
            slot = SoundModule{};
            return nullptr;
        }
        slot.loaded = true;
        return &slot;
    }
    return nullptr;
}

uint32_t i_sound_play_module(SoundModule* module, bool loop)
{
    if (!known_module(module)) return 0;
    end_playback();
    web_audio_volume(full_volume);
    web_audio_play(module->bytes.data(), static_cast<int>(module->bytes.size()), loop ? 1 : 0);
    sound.playing = module;
    sound.last_playback = sound.last_playback % max_playback_handle + 1;
    sound.playback = sound.last_playback;
    return sound.playback;
}

bool i_sound_set_music_volume(uint32_t playback, uint32_t volume)
{
    if (playback == 0 || playback != sound.playback) return false;
    web_audio_volume(static_cast<int>(volume < full_volume ? volume : full_volume));
    return true;
}

bool i_sound_stop_module(uint32_t playback)
{
    if (playback == 0 || playback != sound.playback) return false;
    end_playback();
    return true;
}

bool i_sound_free_module(SoundModule* module)
{
    if (!known_module(module)) return false;
    if (sound.playing == module) end_playback();
    *module = SoundModule{};
    return true;
}

bool i_sound_stop_background_play()
{
    return true;
}

bool i_sound_close()
{
    for (SoundModule& slot : modules)
        if (slot.loaded) i_sound_free_module(&slot);
    end_playback();
    sound.open = false;
    return true;
}

// The music player of the web page: a WebAssembly instance of its own inside the
// audio worklet, so that the music is mixed on the audio thread and keeps playing
// while the page gets no frames. It is libxmp with the volume rule of the desktop's
// sound system; the worklet calls these functions and nothing else.
#include "platform/shared/sound/module_mix.h"

#include <emscripten.h>
#include <xmp.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int sample_rate = 44100;
constexpr int channels = 2;
constexpr int max_block_frames = 1024;
constexpr int32_t full_volume = 64;

struct Player {
    xmp_context context = nullptr;
    bool loaded = false;
    bool playing = false;
    ModuleMix mix;
    int loop_limit = 0; // libxmp's: 0 loops for ever, 1 ends after one pass
    int16_t block[max_block_frames * channels] = {};
};

Player player;

void end_playing()
{
    if (player.playing) xmp_end_player(player.context);
    player.playing = false;
}

} // namespace

extern "C" {

// Room for a module's bytes before player_load.
EMSCRIPTEN_KEEPALIVE void* player_alloc(int size)
{
    return std::malloc(static_cast<size_t>(size));
}

EMSCRIPTEN_KEEPALIVE void player_dealloc(void* data)
{
    std::free(data);
}

// Replaces any module held; false (and nothing held) when the bytes are no module.
EMSCRIPTEN_KEEPALIVE int player_load(const void* data, int size)
{
    end_playing();
    if (player.loaded) xmp_release_module(player.context);
    player.loaded = false;
    if (!player.context) player.context = xmp_create_context();
    if (!player.context) return 0;
    player.loaded = xmp_load_module_from_memory(player.context, data, size) == 0;
    return player.loaded ? 1 : 0;
}

// From the first position; with `loop` back to the restart position at the end.
EMSCRIPTEN_KEEPALIVE int player_start(int loop)
{
    end_playing();
    if (!player.loaded) return 0;
    player.loop_limit = loop ? 0 : 1;
    player.playing = xmp_start_player(player.context, sample_rate, 0) == 0;
    module_mix_start(player.mix);
    return player.playing ? 1 : 0;
}

// To `milliseconds` into the tune; a looping tune counts round its length.
EMSCRIPTEN_KEEPALIVE void player_seek(int milliseconds)
{
    if (!player.playing || milliseconds < 0) return;
    if (player.loop_limit == 0) {
        xmp_frame_info info{};
        xmp_get_frame_info(player.context, &info);
        if (info.total_time > 0) milliseconds %= info.total_time;
    }
    xmp_seek_time(player.context, milliseconds);
}

EMSCRIPTEN_KEEPALIVE void player_stop()
{
    end_playing();
}

EMSCRIPTEN_KEEPALIVE void player_unload()
{
    end_playing();
    if (player.loaded) xmp_release_module(player.context);
    player.loaded = false;
}

// `frames` (at most 1024) interleaved stereo frames at `volume` 0 to 64, linear in
// amplitude as on the desktop; silence when nothing plays.
EMSCRIPTEN_KEEPALIVE const int16_t* player_mix(int frames, int volume)
{
    frames = frames < 0 ? 0 : frames > max_block_frames ? max_block_frames : frames;
    const int samples = frames * channels;
    // Silence once the playback has ended, at libxmp's end or for a module it cannot play.
    if (player.playing) module_mix(player.mix, player.context, player.block, static_cast<uint32_t>(frames), player.loop_limit);
    for (int i = 0; i < samples; ++i) {
        int32_t sample = player.playing ? player.block[i] : 0;
        if (volume < full_volume) sample = sample * (volume < 0 ? 0 : volume) / full_volume;
        player.block[i] = static_cast<int16_t>(sample);
    }
    return player.block;
}

} // extern "C"

// The audio output through SDL2: a queue on the default device, which SDL plays
// from its own thread.
#include "platform/i_audio.h"
#include "platform/shared/quiet_stderr.h"

#include <SDL.h>

#include <cstdio>

namespace {

SDL_AudioDeviceID audio_device = 0;

// Each sound library that SDL tries writes its own complaints when it finds no
// device (ALSA alone eight lines); one line of ours says what came of it instead.
SDL_AudioDeviceID open_device()
{
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(audio_rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(audio_channels);
    wanted.samples = 1024;
    wanted.callback = nullptr; // queued, not pulled
    // No changes allowed: SDL converts to whatever the device needs.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

} // namespace

bool i_audio_open()
{
    if (audio_device != 0) return false;
    audio_device = open_device();
    if (audio_device == 0) {
        std::fprintf(stderr, "marivane: no sound output (%s); the show is silent\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(audio_device, 0);
    return true;
}

uint32_t i_audio_queued_frames()
{
    if (audio_device == 0) return 0;
    return SDL_GetQueuedAudioSize(audio_device) / (audio_channels * sizeof(int16_t));
}

void i_audio_queue(const int16_t* stereo, uint32_t frames)
{
    if (audio_device == 0) return;
    SDL_QueueAudio(audio_device, stereo, frames * audio_channels * sizeof(int16_t));
}

void i_audio_clear()
{
    if (audio_device != 0) SDL_ClearQueuedAudio(audio_device);
}

void i_audio_close()
{
    if (audio_device == 0) return;
    SDL_CloseAudioDevice(audio_device);
    audio_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool i_audio_driven_by_frames()
{
    return false;
}

// The sound system: tracker modules loaded and mixed by libxmp, one playback at a
// time, fed to the audio output by a player thread of its own (or by the frames,
// for an output that no clock consumes). When no output opens, a silent output
// takes the mixed sound at the pace of the clock and discards it.
#include "platform/i_audio.h"
#include "platform/i_sound.h"
#include "platform/shared/sound/module_mix.h"
#include "platform/shared/sound/sound_drive.h"

#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

struct SoundModule {
    xmp_context context = nullptr;
    bool loaded = false;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t default_polling_ms = 20;
// Queued beyond one polling period, so that a late wake-up never starves the output.
constexpr uint32_t queue_headroom_ms = 80;
constexpr uint32_t full_volume = 64;
constexpr uint32_t max_modules = 4;
constexpr uint32_t max_playback_handle = 16;
constexpr uint32_t mix_chunk_frames = 2048;

enum class OutputKind { closed, device, silent };

// Written whole by the drawing thread, read by every mixing pass.
std::atomic<uint32_t> master_volume{full_volume};
// The playing handle; written under sound_mutex, read without it by the volume change.
std::atomic<uint32_t> current_playback{0};

// sound_mutex guards everything from here on.
std::mutex sound_mutex;
SoundModule modules[max_modules];
SoundModule* playing_module = nullptr;
int playing_loop_limit = 0; // libxmp's loop limit: 0 loops forever, 1 ends after one pass
ModuleMix playing_mix;
uint32_t last_playback_handle = 0;

OutputKind output = OutputKind::closed;
bool output_driven_by_frames = false;
uint64_t mixed_frames = 0;
// The silent output's virtual queue: frames handed over since `silent_since`.
Clock::time_point silent_since;
uint64_t silent_frames_since = 0;

uint32_t polling_ms = default_polling_ms;
std::thread player;
bool player_stop_requested = false;
std::condition_variable player_wake;

int16_t mix_buffer[mix_chunk_frames * audio_channels];

uint32_t frames_for_ms(uint32_t milliseconds)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds) * audio_rate / 1000);
}

// What the clock has not yet played of the silent output. After an underrun the
// count starts afresh, as a real device would simply go on from where it is.
uint32_t silent_queued_frames()
{
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - silent_since);
    uint64_t played = static_cast<uint64_t>(elapsed.count()) * audio_rate / 1000000;
    if (played >= silent_frames_since) {
        silent_since = Clock::now();
        silent_frames_since = 0;
        return 0;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(silent_frames_since - played, UINT32_MAX));
}

uint32_t output_queued_frames()
{
    switch (output) {
    case OutputKind::device: return i_audio_queued_frames();
    case OutputKind::silent: return silent_queued_frames();
    case OutputKind::closed: break;
    }
    return 0;
}

void output_queue(const int16_t* stereo, uint32_t frames)
{
    if (output == OutputKind::device) i_audio_queue(stereo, frames);
    if (output == OutputKind::silent) silent_frames_since += frames;
    mixed_frames += frames;
}

// Drops the queued sound, so that what is mixed next is heard next.
void output_clear()
{
    if (output == OutputKind::device) i_audio_clear();
    if (output == OutputKind::silent) silent_frames_since = 0;
}

// Linear in amplitude; 64 leaves the samples as they are.
void apply_volume(int16_t* samples, uint32_t count, uint32_t volume)
{
    if (volume >= full_volume) return;
    for (uint32_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(samples[i] * static_cast<int32_t>(volume) / static_cast<int32_t>(full_volume));
}

void render(int16_t* stereo, uint32_t frames, uint32_t volume)
{
    uint32_t samples = frames * audio_channels;
    // Silence when nothing plays; the mixing step gives silence once a playback has
    // ended, at libxmp's end or for a module it cannot play.
    if (!playing_module) std::memset(stereo, 0, samples * sizeof(int16_t));
    else module_mix(playing_mix, playing_module->context, stereo, frames, playing_loop_limit);
    apply_volume(stereo, samples, volume);
}

// One mixing pass, at one volume throughout; caller holds sound_mutex.
void mix_frames(uint64_t frames)
{
    uint32_t volume = master_volume.load();
    while (frames > 0) {
        uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(frames, mix_chunk_frames));
        render(mix_buffer, chunk, volume);
        output_queue(mix_buffer, chunk);
        frames -= chunk;
    }
}

// What the player thread does on each wake-up; caller holds sound_mutex.
void top_up_output()
{
    if (output == OutputKind::closed) return;
    uint32_t target = frames_for_ms(polling_ms + queue_headroom_ms);
    uint32_t queued = output_queued_frames();
    if (queued < target) mix_frames(target - queued);
}

// Best effort: real-time round robin where permitted, else a better nice value.
void raise_player_priority()
{
#ifdef __linux__
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_min(SCHED_RR);
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) == 0) return;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5);
#endif
}

void player_main()
{
    raise_player_priority();
    std::unique_lock<std::mutex> lock(sound_mutex);
    while (!player_stop_requested) {
        top_up_output();
        player_wake.wait_for(lock, std::chrono::milliseconds(polling_ms), [] { return player_stop_requested; });
    }
}

SoundModule* known_module(SoundModule* module)
{
    for (SoundModule& slot : modules)
        if (&slot == module && slot.loaded) return module;
    return nullptr;
}

// Caller holds sound_mutex.
void end_playback()
{
    if (!playing_module) return;
    xmp_end_player(playing_module->context);
    playing_module = nullptr;
    current_playback.store(0);
}

// Caller holds sound_mutex.
void release_module(SoundModule& module)
{
    if (playing_module == &module) end_playback();
    xmp_release_module(module.context);
    xmp_free_context(module.context);
    module = SoundModule{};
}

} // namespace

bool i_sound_startup()
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    polling_ms = default_polling_ms;
    master_volume.store(full_volume);
    return true;
}

bool i_sound_init()
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    if (output != OutputKind::closed) return false;
    output = i_audio_open() ? OutputKind::device : OutputKind::silent;
    output_driven_by_frames = i_audio_driven_by_frames();
    mixed_frames = 0;
    silent_since = Clock::now();
    silent_frames_since = 0;
    return true;
}

bool i_sound_start_background_play(uint32_t polling)
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    if (player.joinable()) return true;
    polling_ms = polling == 0 ? default_polling_ms : polling;
    // The frames mix for an output that no clock consumes.
    if (output_driven_by_frames) return true;
    player_stop_requested = false;
    try {
        player = std::thread(player_main);
    } catch (const std::system_error& failure) {
        // Too few processes or too little memory for a thread: nothing mixes, so the
        // show is silent. A silent output has said so already.
        if (output == OutputKind::device)
            std::fprintf(stderr, "marivane: the music cannot be played (%s); the show is silent\n", failure.what());
        return false;
    }
    return true;
}

SoundModule* i_sound_load_module(const char* path)
{
    if (!path) return nullptr;
    // Loaded outside the lock: the new context is nobody else's yet.
    xmp_context context = xmp_create_context();
    if (!context) return nullptr;
    if (xmp_load_module(context, path) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(sound_mutex);
    for (SoundModule& slot : modules) {
        if (slot.loaded) continue;
        slot.context = context;
        slot.loaded = true;
        return &slot;
    }
    xmp_release_module(context);
    xmp_free_context(context);
    return nullptr;
}

uint32_t i_sound_play_module(SoundModule* module, bool loop)
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    if (!known_module(module)) return 0;
    // One playback at a time: a new one replaces the old, whose handle is then stale.
    end_playback();
    if (xmp_start_player(module->context, static_cast<int>(audio_rate), 0) != 0) return 0;
    playing_module = module;
    playing_loop_limit = loop ? 0 : 1;
    module_mix_start(playing_mix);
    last_playback_handle = last_playback_handle % max_playback_handle + 1;
    master_volume.store(full_volume);
    current_playback.store(last_playback_handle);
    // The queue holds up to 100 ms mixed before this play; the module starts now
    // instead of after it. Frames that drive the mixing have queued nothing ahead.
    if (!output_driven_by_frames) {
        output_clear();
        top_up_output();
    }
    return last_playback_handle;
}

bool i_sound_set_music_volume(uint32_t playback, uint32_t volume)
{
    if (playback == 0 || playback != current_playback.load()) return false;
    master_volume.store(std::min(volume, full_volume));
    return true;
}

bool i_sound_stop_module(uint32_t playback)
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    if (playback == 0 || playback != current_playback.load()) return false;
    end_playback();
    return true;
}

bool i_sound_free_module(SoundModule* module)
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    if (!known_module(module)) return false;
    release_module(*module);
    return true;
}

bool i_sound_stop_background_play()
{
    {
        std::lock_guard<std::mutex> lock(sound_mutex);
        if (!player.joinable()) return true;
        player_stop_requested = true;
    }
    player_wake.notify_all();
    player.join();
    return true;
}

bool i_sound_close()
{
    i_sound_stop_background_play();
    std::lock_guard<std::mutex> lock(sound_mutex);
    for (SoundModule& slot : modules)
        if (slot.loaded) release_module(slot);
    if (output == OutputKind::closed) return true;
    if (output == OutputKind::device) i_audio_close();
    output = OutputKind::closed;
    output_driven_by_frames = false;
    return true;
}

void sound_drive_to(uint64_t total_frames)
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    if (output != OutputKind::device || !output_driven_by_frames) return;
    if (total_frames > mixed_frames) mix_frames(total_frames - mixed_frames);
}

uint64_t sound_frames_for_presents(uint64_t presents, FrameRate rate)
{
    return frame_time(presents, audio_rate, rate);
}

SoundStatus sound_status()
{
    std::lock_guard<std::mutex> lock(sound_mutex);
    SoundStatus status;
    status.output_open = output != OutputKind::closed;
    status.output_is_device = output == OutputKind::device;
    status.player_running = player.joinable();
    status.mixed_frames = mixed_frames;
    status.queued_frames = output_queued_frames();
    status.playback = current_playback.load();
    if (playing_module) {
        xmp_frame_info info;
        xmp_get_frame_info(playing_module->context, &info);
        status.position = info.pos;
        status.row = info.row;
        status.loop_count = info.loop_count;
    }
    return status;
}

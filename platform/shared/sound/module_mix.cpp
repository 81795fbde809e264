/*
 * Cuts libxmp's frames to fit buffers of any length. The record keeps a pointer into the current
 * frame and the bytes already taken, so a frame split by one buffer's end goes on in the next.
 * Once the playback has ended, calls write silence until module_mix_start resets the record.
 */
#include "platform/shared/sound/module_mix.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int bytes_per_frame = 2 * static_cast<int>(sizeof(int16_t));

// The next frame of the playback, or false when there is none to hear.
bool next_frame(ModuleMix& mix, xmp_context context, int loop_limit)
{
    if (xmp_play_frame(context) != 0) return false;
    xmp_frame_info info;
    xmp_get_frame_info(context, &info);
    // With a limit of 1, the first frame that reports loop_count 1 is dropped unheard.
    if (loop_limit > 0 && info.loop_count >= loop_limit) return false;
    // An empty frame comes again and again: libxmp's tempo is broken for good.
    if (info.buffer_size < bytes_per_frame || info.buffer_size > info.total_size) return false;
    mix.frame = static_cast<const char*>(info.buffer);
    mix.frame_bytes = info.buffer_size;
    mix.copied_bytes = 0;
    return true;
}

} // namespace

void module_mix_start(ModuleMix& mix)
{
    mix = ModuleMix{};
}

bool module_mix(ModuleMix& mix, xmp_context context, int16_t* stereo, uint32_t frames, int loop_limit)
{
    char* out = reinterpret_cast<char*>(stereo);
    const size_t size = static_cast<size_t>(frames) * bytes_per_frame;
    size_t filled = 0;
    while (filled < size && !mix.ended) {
        // Equal counts mean the frame is used up; a new record has 0 and 0, so its first pass
        // fetches one.
        if (mix.copied_bytes == mix.frame_bytes && !next_frame(mix, context, loop_limit)) {
            mix.ended = true;
            break;
        }
        size_t copy = std::min(size - filled, static_cast<size_t>(mix.frame_bytes - mix.copied_bytes));
        std::memcpy(out + filled, mix.frame + mix.copied_bytes, copy);
        mix.copied_bytes += static_cast<int>(copy);
        filled += copy;
    }
    if (filled < size) std::memset(out + filled, 0, size - filled);
    return !mix.ended;
}

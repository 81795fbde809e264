#include "platform/shared/sound/module_length.h"
#include "platform/shared/sound/module_mix.h"

namespace {

// Any rate does, as libxmp's clock counts the ticks: a low one mixes least.
constexpr int scan_rate = 8000;

// Played tick by tick to the jump back: the clock then stands at the order it jumps to.
uint32_t loop_start_ms(xmp_context context)
{
    if (xmp_start_player(context, scan_rate, 0) != 0) return 0;
    xmp_frame_info info{};
    uint32_t start = 0;
    while (xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &info);
        if (info.loop_count == 0) continue;
        // The time is taken after the tick that was just played.
        start = static_cast<uint32_t>(info.time - info.frame_time / 1000);
        break;
    }
    xmp_end_player(context);
    return start;
}

} // namespace

ModuleLength module_length(const uint8_t* data, size_t size)
{
    ModuleLength length;
    if (!data || size == 0) return length;
    xmp_context context = xmp_create_context();
    if (!context) return length;
    if (xmp_load_module_from_memory(context, data, static_cast<long>(size)) == 0) {
        xmp_module_info info;
        xmp_get_module_info(context, &info);
        if (info.num_sequences > 0 && info.seq_data[0].duration > 0) {
            length.first_pass_ms = static_cast<uint32_t>(info.seq_data[0].duration);
            length.loop_ms = length.first_pass_ms - loop_start_ms(context);
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return length;
}

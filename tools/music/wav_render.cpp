#include "tools/music/wav_render.h"

#include <xmp.h>

#include <fstream>
#include <stdexcept>

namespace {

constexpr int render_rate = 44100;
constexpr int loops_to_render = 2;

void put_u16(std::ofstream& out, uint32_t value)
{
    char bytes[] = {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
    out.write(bytes, 2);
}

void put_u32(std::ofstream& out, uint32_t value)
{
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

void write_wav(const std::string& path, const std::vector<char>& pcm)
{
    std::ofstream out(path, std::ios::binary);
    uint32_t size = static_cast<uint32_t>(pcm.size());
    out.write("RIFF", 4);
    put_u32(out, 36 + size);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 2);
    put_u32(out, render_rate);
    put_u32(out, render_rate * 4);
    put_u16(out, 4);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, size);
    out.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace

RenderSummary render_wav(const std::vector<uint8_t>& module, const std::string& path)
{
    xmp_context context = xmp_create_context();
    if (xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) != 0) {
        xmp_free_context(context);
        throw std::runtime_error("libxmp does not load the module");
    }
    xmp_start_player(context, render_rate, 0);
    std::vector<char> pcm;
    RenderSummary summary;
    double first_return = 0.0;
    int previous_position = 0;
    xmp_frame_info frame{};
    while (xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &frame);
        if (frame.loop_count >= loops_to_render) break;
        double now = static_cast<double>(pcm.size()) / (4.0 * render_rate);
        if (frame.pos == 1 && previous_position != 1) {
            if (first_return > 0.0) summary.loop_seconds = now - first_return;
            else first_return = now;
        }
        previous_position = frame.pos;
        pcm.insert(pcm.end(), static_cast<const char*>(frame.buffer),
                   static_cast<const char*>(frame.buffer) + frame.buffer_size);
    }
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
    summary.seconds = static_cast<double>(pcm.size()) / (4.0 * render_rate);
    write_wav(path, pcm);
    return summary;
}

// The present's conversion of the 640x480 indices to 32-bit colours: ours against
// SDL's 8-to-32-bit blit and a memcpy of the 1.2 MB it writes.
#include "bench/benchmarks.h"
#include "bench/floor.h"
#include "bench/sdl_peer.h"
#include "display/display.h"
#include "platform/convert.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t texel_pitch = screen_width * 4;
std::vector<uint8_t> texels(static_cast<size_t>(texel_pitch) * screen_height);
ColourTable table;
SDL_Surface* peer_texels = nullptr;

void convert_ours()
{
    const Surface& shown = *display.primary_surface;
    update_colour_table(table, *display.display_palette);
    convert_indices(shown.pixels.data(), shown.pitch, screen_width, screen_height, table, texels.data(),
                    texel_pitch);
}

void ours(benchmark::State& state)
{
    for (auto _ : state) {
        convert_ours();
        benchmark::ClobberMemory();
    }
}

void peer(benchmark::State& state)
{
    for (auto _ : state) peer_convert(peer_texels);
}

// SDL's twin of the back buffer holds the last replayed frame: show it through both.
bool same_colours()
{
    std::memcpy(display.primary_surface->pixels.data(), peer_of(display.back_buffer)->pixels,
                display.primary_surface->pixels.size());
    convert_ours();
    peer_convert(peer_texels);
    for (int32_t y = 0; y < screen_height; ++y)
        if (std::memcmp(&texels[static_cast<size_t>(y) * texel_pitch],
                        static_cast<const uint8_t*>(peer_texels->pixels) + static_cast<size_t>(y) * peer_texels->pitch,
                        static_cast<size_t>(texel_pitch)) != 0)
            return false;
    return true;
}

} // namespace

bool register_convert_benchmarks()
{
    peer_texels = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!peer_texels) return false;
    if (!same_colours()) {
        std::fprintf(stderr, "bench: our conversion differs from SDL's\n");
        return false;
    }
    benchmark::RegisterBenchmark("convert_640x480/ours", ours);
    benchmark::RegisterBenchmark("convert_640x480/peer", peer);
    register_floor("convert_640x480", 0, int64_t(texel_pitch) * screen_height);
    return true;
}

void release_convert_benchmarks()
{
    SDL_FreeSurface(peer_texels);
    peer_texels = nullptr;
}

// The present's conversion of the 640x480 indices to 32-bit colours: ours against
// SDL's 8-to-32-bit blit, a write-only memset of the 1.2 MB it writes (the floor) and a
// memcpy of them (which also reads 1.2 MB, four times what the conversion reads). On the show's frame,
// after a palette change (every frame of the fade), and on noise, where no two
// neighbours repeat a pair and the pair table helps least.
#include "bench/benchmarks.h"
#include "bench/floor.h"
#include "bench/sdl_peer.h"
#include "display/display.h"
#include "platform/shared/soft/convert.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t texel_pitch = screen_width * 4;
std::vector<uint8_t> texels(static_cast<size_t>(texel_pitch) * screen_height);
ColourTable table;
SDL_Surface* peer_texels = nullptr;
SDL_Surface* peer_noise = nullptr; // noise indices, as ours and as SDL's

struct Picture {
    const uint8_t* indices;
    SDL_Surface* peer;
};

Picture frame_picture()
{
    return {display.primary_surface->pixels.data(), peer_of(display.back_buffer)};
}

Picture noise_picture()
{
    return {static_cast<const uint8_t*>(peer_noise->pixels), peer_noise};
}

void convert_ours(const uint8_t* indices)
{
    update_colour_table(table, *display.display_palette);
    convert_indices(indices, screen_width, screen_width, screen_height, table, texels.data(), texel_pitch);
}

void ours(benchmark::State& state, Picture (*picture)(), bool palette_changes)
{
    const uint8_t* indices = picture().indices;
    for (auto _ : state) {
        if (palette_changes) table.palette = nullptr;
        convert_ours(indices);
        benchmark::ClobberMemory();
    }
}

void peer(benchmark::State& state, Picture (*picture)(), bool palette_changes)
{
    SDL_Surface* indices = picture().peer;
    SDL_Palette* palette = indices->format->palette;
    for (auto _ : state) {
        if (palette_changes) SDL_SetPaletteColors(palette, palette->colors, 0, palette->ncolors);
        SDL_BlitSurface(indices, nullptr, peer_texels, nullptr);
    }
}

bool same_texels()
{
    for (int32_t y = 0; y < screen_height; ++y)
        if (std::memcmp(&texels[static_cast<size_t>(y) * texel_pitch],
                        static_cast<const uint8_t*>(peer_texels->pixels) + static_cast<size_t>(y) * peer_texels->pitch,
                        static_cast<size_t>(texel_pitch)) != 0)
            return false;
    return true;
}

// Ours and SDL's must show both pictures in the same colours.
bool same_colours()
{
    for (Picture (*picture)() : {frame_picture, noise_picture}) {
        convert_ours(picture().indices);
        SDL_BlitSurface(picture().peer, nullptr, peer_texels, nullptr);
        if (!same_texels()) return false;
    }
    return true;
}

bool make_pictures()
{
    peer_texels = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, SDL_PIXELFORMAT_ARGB8888);
    peer_noise = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!peer_texels || !peer_noise || peer_noise->pitch != screen_width) return false;
    SDL_SetSurfacePalette(peer_noise, peer_of(display.back_buffer)->format->palette);
    uint32_t state = 12345;
    auto* noise = static_cast<uint8_t*>(peer_noise->pixels);
    for (int32_t i = 0; i < screen_width * screen_height; ++i) {
        state = state * 1103515245u + 12345u;
        noise[i] = static_cast<uint8_t>(state >> 24);
    }
    // The show's last frame, as SDL's twin of the back buffer holds it.
    std::memcpy(display.primary_surface->pixels.data(), peer_of(display.back_buffer)->pixels,
                display.primary_surface->pixels.size());
    return true;
}

void register_row(const char* row, Picture (*picture)(), bool palette_changes)
{
    const std::string name = row;
    benchmark::RegisterBenchmark((name + "/ours").c_str(), ours, picture, palette_changes);
    benchmark::RegisterBenchmark((name + "/fair").c_str(), peer, picture, palette_changes);
    register_floor(name, int64_t(texel_pitch) * screen_height, 0);
    register_floor(name, 0, int64_t(texel_pitch) * screen_height, 0, "memcpy");
}

} // namespace

bool register_convert_benchmarks()
{
    if (!make_pictures()) {
        std::fprintf(stderr, "bench: SDL cannot make the conversion's surfaces: %s\n", SDL_GetError());
        return false;
    }
    if (!same_colours()) {
        std::fprintf(stderr, "bench: our conversion differs from SDL's\n");
        return false;
    }
    register_row("convert_640x480", frame_picture, false);
    register_row("convert_fade_640x480", frame_picture, true);
    register_row("convert_noise_640x480", noise_picture, false);
    return true;
}

void release_convert_benchmarks()
{
    SDL_FreeSurface(peer_noise);
    SDL_FreeSurface(peer_texels);
    peer_noise = peer_texels = nullptr;
}

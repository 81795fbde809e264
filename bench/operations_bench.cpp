// The single drawing operations of a frame, ours against the fair and the naive SDL
// peers and the floor.
#include "app/frame.h"
#include "bench/benchmarks.h"
#include "bench/floor.h"
#include "bench/sdl_peer.h"
#include "display/display.h"
#include "effects/moire.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Holds the address of the display's slot, not the surface, so the pointer is read when the
// benchmark runs and not when it is registered. The rectangle is in source coordinates; (x, y) is
// where its top left corner lands in the back buffer.
struct Copy {
    const char* row;
    Surface* const* source; // where the display keeps it
    Rect rect;
    int32_t x, y;
    bool keyed;
};

// Takes its Copy by value, so a registered benchmark does not depend on the local array it was
// built from.
void ours_copy(benchmark::State& state, Copy copy)
{
    Surface* source = *copy.source;
    for (auto _ : state) blit_to_back(copy.x, copy.y, source, copy.rect, copy.keyed);
}

void peer_copy_bench(benchmark::State& state, Copy copy, PeerKind kind)
{
    // Found before the loop, so this search is not timed; peer_copy still looks up the source's
    // twin in each iteration.
    SDL_Surface* back = peer_of(display.back_buffer);
    for (auto _ : state) peer_copy(back, *copy.source, copy.rect, copy.x, copy.y, copy.keyed, kind);
}

void ours_clear(benchmark::State& state)
{
    for (auto _ : state) clear_back_buffer();
}

void peer_clear(benchmark::State& state, PeerKind kind)
{
    SDL_Surface* back = peer_of(display.back_buffer);
    const Rect whole{0, 0, screen_width, screen_height};
    for (auto _ : state) {
        // Both branches set the same pixels: SDL takes a null rectangle as the whole surface.
        if (kind == fair_peer)
            memset_fill(back, whole, background_index);
        else
            SDL_FillRect(back, nullptr, background_index);
    }
}

// Window 1 copied in, window 2 added: the intro's draw_moire, phases restored each time.
void ours_moire(benchmark::State& state)
{
    // Taken before timing and put back after each draw, so every iteration works on the same two
    // windows however draw_moire moves the phases.
    const int32_t a = moire.moire_phase_a, b = moire.moire_phase_b, c = moire.moire_phase_c, d = moire.moire_phase_d;
    for (auto _ : state) {
        draw_moire();
        moire.moire_phase_a = a, moire.moire_phase_b = b, moire.moire_phase_c = c, moire.moire_phase_d = d;
    }
}

void peer_moire(benchmark::State& state)
{
    SDL_Surface* back = peer_of(display.back_buffer);
    const Rect one = moire_window_1();
    const RingCorner two = moire_window_2();
    const Rect window_2{two.column, two.row, two.column + moire_width, two.row + moire_height};
    for (auto _ : state) {
        // The copy has to come first: it overwrites the window, and the add then sums onto it.
        peer_copy(back, display.ring_surface, one, moire_left, moire_top, false, fair_peer);
        peer_add(back, moire_left, moire_top, peer_of(display.ring_surface), window_2);
    }
}

void register_copy(const Copy& copy)
{
    const std::string row = copy.row;
    benchmark::RegisterBenchmark((row + "/ours").c_str(), ours_copy, copy);
    benchmark::RegisterBenchmark((row + "/fair").c_str(), peer_copy_bench, copy, fair_peer);
    benchmark::RegisterBenchmark((row + "/naive").c_str(), peer_copy_bench, copy, naive_peer);
    // The 96x472 logo gives 45312 bytes; being keyed, it counts the same 45312 again as reread.
    // The width is widened to 64 bits before multiplying.
    const int64_t area = int64_t(copy.rect.right - copy.rect.left) * (copy.rect.bottom - copy.rect.top);
    register_floor(row, 0, area, copy.keyed ? area : 0);
}

} // namespace

void register_operation_benchmarks()
{
    // bench/table.cpp looks results up by these exact names; a row renamed only here drops out of
    // the table.
    benchmark::RegisterBenchmark("clear_640x480/ours", ours_clear);
    benchmark::RegisterBenchmark("clear_640x480/fair", peer_clear, fair_peer);
    benchmark::RegisterBenchmark("clear_640x480/naive", peer_clear, naive_peer);
    register_floor("clear_640x480", screen_width * screen_height, 0);
    const Copy copies[] = {
        {"keyed_logo_96x472", &display.logo_surface, {0, 0, 96, 472}, 0, 4, true},
        {"keyed_bubble_64x64", &display.bubble_surface[bubble_64], {0, 0, 64, 64}, 301, 157, true},
        {"keyed_fish_42x38", &display.fish_surface[fish_t], {42, 0, 84, 38}, 403, 100, true},
        {"opaque_writer_276x148", &display.writer_surface, {0, 0, 276, 148}, 289, 53, false},
    };
    for (const Copy& copy : copies) register_copy(copy);
    // One peer: SDL has no adding blit, so both would run the same loop.
    benchmark::RegisterBenchmark("moire_window_256x180/ours", ours_moire);
    benchmark::RegisterBenchmark("moire_window_256x180/fair", peer_moire);
    // 256 by 180 is 46080 bytes: the copy and the add move 92160 together, and the add reads 46080
    // of the target besides.
    const int64_t window = int64_t(moire_width) * moire_height;
    register_floor("moire_window_256x180", 0, 2 * window, window);
}

/*
 * Prepares what the benchmarks share and proves the comparison fair before anything is timed. The
 * scene is started and stepped to its three frames, then the twins are made from the display's
 * surfaces, and each frame is recorded, replayed both ways and compared. A failure stops the
 * sequence with a message and a false result.
 */
#include "bench/setup.h"
#include "bench/sdl_peer.h"
#include "display/display.h"

#include <cstdio>
#include <cstring>

// In the order of BenchPhase, which indexes it. The names also form the "frame_" rows that
// bench/table.cpp looks up.
BenchFrame bench_frames[bench_phases] = {{"opening", {}, {}}, {"show", {}, {}}, {"farewell", {}, {}}};

namespace {

// Compares palette indices, not colours, and only the visible width, since the padding of the two
// pitches may differ.
bool same_as_peer(const Surface& ours, SDL_Surface* peer)
{
    for (int32_t y = 0; y < ours.height; ++y)
        if (std::memcmp(&ours.pixels[static_cast<size_t>(y) * ours.pitch],
                        static_cast<const uint8_t*>(peer->pixels) + static_cast<size_t>(y) * peer->pitch,
                        static_cast<size_t>(ours.width)) != 0)
            return false;
    return true;
}

// Draws the frame once through the intro while recording it, then replays it on the
// twins, which start from the same pixels: both must end with the same picture.
bool record_and_check(BenchFrame& frame)
{
    restore_scene(frame.state);
    sync_peer();
    start_recording(&frame.ops);
    render_frame();
    stop_recording();
    restore_scene(frame.state);
    sync_peer();
    render_frame(); // the presented frame lands in the visible surface
    for (PeerKind kind : {fair_peer, naive_peer}) {
        // There is no sync between the two replays: the naive one starts from the pixels the fair
        // one left.
        replay_on_peer(frame.ops, kind);
        if (!same_as_peer(*display.primary_surface, peer_of(display.back_buffer))) {
            std::fprintf(stderr, "bench: the %s SDL peer's replay of the %s frame differs from the intro's\n",
                         kind == fair_peer ? "fair" : "naive", frame.name);
            return false;
        }
    }
    return true;
}

} // namespace

bool prepare_bench()
{
    if (!start_scene()) {
        std::fprintf(stderr, "bench: the scene's images cannot be loaded\n");
        return false;
    }
    const SceneFrames frames = find_frames();
    bench_frames[bench_opening].state = frames.opening;
    bench_frames[bench_show].state = frames.show;
    bench_frames[bench_farewell].state = frames.farewell;
    if (!start_peer()) {
        std::fprintf(stderr, "bench: SDL surfaces cannot be made: %s\n", SDL_GetError());
        return false;
    }
    for (BenchFrame& frame : bench_frames)
        if (!record_and_check(frame)) return false;
    // The checks leave the farewell frame behind; this puts the show state back and matches the
    // twins to it.
    restore_scene(bench_frames[bench_show].state);
    sync_peer();
    return true;
}

void finish_bench()
{
    // The twins go first, while the surfaces their table points to still exist.
    release_peer();
    release_scene();
}

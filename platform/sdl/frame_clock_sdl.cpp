// The frame clock on SDL: the display mode gives the refresh, the renderer says
// whether its presents wait for it, and display and window events say when either may
// have changed. With MARIVANE_PRESENT_STATS=1 a line with the counted presents goes to
// standard error at exit, for measuring the frame rate of the real program.
#include "platform/sdl/frame_clock_sdl.h"
#include "platform/sdl/sdl_state.h"
#include "platform/shared/pacing/pacer.h"
#include "platform/shared/pacing/present_stats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

struct FrameClock {
    Pacer pacer;
    bool repeating = false; // the last answer asked for the same picture again
    int refresh_hz = -1;
    bool vsync = false;
    bool watching = false;
    SDL_atomic_t display_changed{}; // set by the event watch, which may run on any thread
    bool counting = false;
    PresentStats stats;
};

FrameClock frame_clock;

int64_t now_ns()
{
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since_start).count();
}

void sleep_until_ns(int64_t at_ns)
{
    const auto at = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(at_ns));
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(at));
}

int display_refresh_hz()
{
    const int index = SDL_GetWindowDisplayIndex(sdl_window);
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool presents_wait_for_refresh()
{
    SDL_RendererInfo info;
    return sdl_renderer && SDL_GetRendererInfo(sdl_renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Only a real change resets the pacing: what the pacer found out itself (presents
// that do not wait, a mode that was rounded) stays.
void read_display()
{
    const int hz = display_refresh_hz();
    const bool vsync = presents_wait_for_refresh();
    if (hz == frame_clock.refresh_hz && vsync == frame_clock.vsync) return;
    frame_clock.refresh_hz = hz;
    frame_clock.vsync = vsync;
    pacer_set_display(frame_clock.pacer, refresh_period_ns(hz), vsync);
}

int SDLCALL note_display_change(void*, SDL_Event* event)
{
    const bool window_change = event->type == SDL_WINDOWEVENT &&
                               (event->window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
                                event->window.event == SDL_WINDOWEVENT_MOVED ||
                                event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
    if (window_change || event->type == SDL_DISPLAYEVENT) SDL_AtomicSet(&frame_clock.display_changed, 1);
    return 0;
}

void print_stats()
{
    char line[256];
    stats_line(frame_clock.stats, frame_clock.pacer, line, sizeof line);
    std::fprintf(stderr, "marivane: %s\n", line);
}

void start_watching()
{
    frame_clock.watching = true;
    SDL_AddEventWatch(note_display_change, nullptr);
    const char* stats = SDL_getenv("MARIVANE_PRESENT_STATS");
    if (stats && SDL_strcmp(stats, "1") == 0) {
        frame_clock.counting = true;
        std::atexit(print_stats);
    }
}

} // namespace

void frame_clock_watch_display()
{
    if (!frame_clock.watching) start_watching();
    read_display();
}

bool frame_clock_holds_frame()
{
    const bool new_frame = !frame_clock.repeating;
    if (new_frame && SDL_AtomicSet(&frame_clock.display_changed, 0) != 0) read_display();
    const int64_t now = now_ns();
    if (frame_clock.counting) stats_count(frame_clock.stats, now, new_frame);
    const PaceStep step = pacer_presented(frame_clock.pacer, now, new_frame);
    if (step.sleep_until_ns > now) sleep_until_ns(step.sleep_until_ns);
    frame_clock.repeating = step.action == PaceAction::same_frame;
    return frame_clock.repeating;
}

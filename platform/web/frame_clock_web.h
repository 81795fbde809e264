// The page's frame clock: the browser calls back once per display refresh
// (requestAnimationFrame), and the show must still run at 60 frames a second on any
// refresh rate. Each refresh is asked whether it shows the next frame; the frames
// are due on a 60 Hz clock and each goes on the refresh nearest its due time, never
// more than one per refresh. Pure arithmetic on the callbacks' timestamps.
#pragma once
#include <cstdint>

struct FrameClock {
    double period_ms = 1000.0 / 60.0;
    double due_ms = 0.0;        // when the next frame is due
    double last_refresh_ms = 0.0;
    double refresh_ms = 0.0;    // the display's refresh interval as measured, 0 before the first
    bool started = false;
    uint64_t frames = 0;        // frames shown since the start
};

// Frames later than this many periods are not made up for: after a stall (a hidden
// page, a busy machine) the clock starts afresh instead of bursting.
constexpr double frame_clock_stall_periods = 4.0;

// Called on every display refresh with its timestamp (milliseconds); true when this
// refresh shows the next frame.
bool frame_clock_refresh(FrameClock& clock, double now_ms);

// The 60 Hz frame clock. Every element of the show moves a fixed step per frame, so
// the show keeps its speed only if frames come at 60 a second whatever the display's
// refresh. After every present the pacer says whether the next refresh gets a new
// frame or the same picture again, and until when to sleep first. It only reads the
// times it is given, so tests can drive it on a simulated display.
#pragma once
#include "platform/shared/pacing/refresh_probe.h"

#include <cstdint>

// How frames meet the display's refreshes.
enum class Pacing : uint8_t {
    locked,    // about 60 Hz (or slower): one frame per refresh, the present waits for it
    held,      // a whole multiple of 60 Hz: every frame on the same number of refreshes
    nearest,   // any other rate: each frame on the refresh nearest the time it is due
    scheduled, // refresh unknown, or presents that do not wait: sleep until the frame is due
};

enum class PaceAction : uint8_t {
    next_frame, // draw and present the next frame
    same_frame, // present the picture on screen once more, for the next refresh
};

struct PaceStep {
    PaceAction action = PaceAction::next_frame;
    int64_t sleep_until_ns = 0; // sleep until then first (nothing when it has passed)
};

struct Pacer {
    int64_t refresh_ns = 0; // the display's refresh period, 0 when unknown
    bool vsync = false;     // presents wait for the refresh
    Pacing pacing = Pacing::scheduled;
    int32_t refreshes_per_frame = 1; // while held
    // The 60 Hz clock: the next frame is due `due_count` sixtieths of a second after
    // `anchor_ns`. Exact in integers, so it never drifts.
    bool started = false;
    int64_t anchor_ns = 0;
    int64_t due_count = 0;
    // The display as the presents see it: when the last present reached the screen
    // and for how many refreshes the picture on screen has been there.
    bool refresh_known = false;
    int64_t refresh_at_ns = 0;
    int32_t shown_refreshes = 0;
    bool slept = false; // the last step slept, so the next interval measures nothing
    // When the last step's sleep ended (drawing and presenting began), and how long the
    // last frame took from there to its present.
    int64_t woke_ns = 0;
    int64_t worked_ns = 0;
    RefreshProbe probe;
};

// The period of `hz` refreshes a second; 0 (unknown) for no rate.
int64_t refresh_period_ns(int hz);
// What the display is: its refresh period (0 when unknown) and whether presents wait
// for it. Called at start-up and whenever the display or its mode changes; the 60 Hz
// clock goes on.
void pacer_set_display(Pacer& pacer, int64_t refresh_ns, bool vsync);
// A present came back at `now_ns`: a new frame, or the same picture again.
PaceStep pacer_presented(Pacer& pacer, int64_t now_ns, bool new_frame);

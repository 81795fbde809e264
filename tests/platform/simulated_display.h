// A display on a virtual clock for the pacing tests. It refreshes every `refresh_ns`;
// a present waits for the next refresh (vsync) or returns at once, and at every
// refresh the newest picture presented before it goes on screen. For every frame
// that left the screen it tallies how many refreshes it stayed there.
#pragma once
#include <cstdint>
#include <map>

struct SimulatedDisplay {
    int64_t refresh_ns = 16'666'667;
    bool waits = true;           // presents wait for the refresh
    int64_t now_ns = 0;
    int64_t next_refresh_ns = 0; // the next refresh still to come
    int64_t latest = -1;         // the newest picture presented (a frame number)
    int64_t on_screen = -1;
    int32_t on_screen_refreshes = 0;
    bool latest_unseen = false;
    int64_t frames_presented = 0;
    int64_t frames_never_shown = 0;
    std::map<int32_t, int64_t> refreshes_per_frame; // refreshes a frame stayed -> frames
};

SimulatedDisplay simulated_display(int64_t refresh_ns, bool waits, int64_t first_refresh_ns);
// The display's refresh changes from the next refresh on.
void sim_change_refresh(SimulatedDisplay& display, int64_t refresh_ns);
// Time passes; the refreshes up to `at_ns` show the newest picture.
void sim_advance_to(SimulatedDisplay& display, int64_t at_ns);
// Presents `frame` (the same number again for the same picture); a waiting present
// returns `latency_ns` after the refresh it waited for.
void sim_present(SimulatedDisplay& display, int64_t frame, int64_t latency_ns);
int32_t sim_longest_hold(const SimulatedDisplay& display);
int32_t sim_shortest_hold(const SimulatedDisplay& display);

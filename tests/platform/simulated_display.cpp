/*
 * Moves a virtual clock forward and plays the refreshes that fall due. sim_present notes the
 * newest frame, and sim_advance_to runs refresh for each due time, which puts that frame on
 * screen. A frame's stay is tallied only once another replaces it, so the hold functions leave out
 * the picture still showing.
 */
#include "simulated_display.h"

SimulatedDisplay simulated_display(int64_t refresh_ns, bool waits, int64_t first_refresh_ns)
{
    SimulatedDisplay display;
    display.refresh_ns = refresh_ns;
    display.waits = waits;
    display.next_refresh_ns = first_refresh_ns;
    return display;
}

void sim_change_refresh(SimulatedDisplay& display, int64_t refresh_ns)
{
    display.refresh_ns = refresh_ns;
}

namespace {

void refresh(SimulatedDisplay& display)
{
    if (display.latest != display.on_screen) {
        // The initial -1 means an empty screen, which is not tallied.
        if (display.on_screen >= 0) ++display.refreshes_per_frame[display.on_screen_refreshes];
        display.on_screen = display.latest;
        display.on_screen_refreshes = 0;
    }
    ++display.on_screen_refreshes;
    display.latest_unseen = false;
    display.next_refresh_ns += display.refresh_ns;
}

} // namespace

// refresh_ns must be above zero, or the loop would not end.
void sim_advance_to(SimulatedDisplay& display, int64_t at_ns)
{
    while (display.next_refresh_ns <= at_ns) refresh(display);
    if (at_ns > display.now_ns) display.now_ns = at_ns;
}

void sim_present(SimulatedDisplay& display, int64_t frame, int64_t latency_ns)
{
    // Plays refreshes already due first, so they show the older picture.
    sim_advance_to(display, display.now_ns);
    if (frame != display.latest) {
        if (display.latest_unseen) ++display.frames_never_shown;
        ++display.frames_presented;
        display.latest = frame;
        display.latest_unseen = true;
    }
    // A present issued at a refresh has missed it: it waits for the one after.
    if (display.waits) sim_advance_to(display, display.next_refresh_ns + latency_ns);
}

int32_t sim_longest_hold(const SimulatedDisplay& display)
{
    // The map is sorted by hold length, so its last key is the longest.
    return display.refreshes_per_frame.empty() ? 0 : display.refreshes_per_frame.rbegin()->first;
}

int32_t sim_shortest_hold(const SimulatedDisplay& display)
{
    return display.refreshes_per_frame.empty() ? 0 : display.refreshes_per_frame.begin()->first;
}

// Holds presents to one per display refresh where the display does not wait for
// the refresh itself. It sleeps, never spins, so a waiting intro costs no CPU.
#pragma once
#include <chrono>

struct Pacer {
    std::chrono::steady_clock::duration period = std::chrono::microseconds(16667);
    std::chrono::steady_clock::time_point last_present{};
};

// A period of one refresh at `hz` (60 when the rate is unknown).
void set_refresh_rate(Pacer& pacer, int hz);
// Sleeps until one period has passed since the last present, then counts this one.
// A caller that is already late goes on at once, and the next present is again a
// whole period later: a slow frame never lets a burst of fast ones through.
void pace(Pacer& pacer);

#include "platform/pacer.h"

#include <thread>

void set_refresh_rate(Pacer& pacer, int hz)
{
    if (hz <= 0) hz = 60;
    pacer.period = std::chrono::nanoseconds(1'000'000'000 / hz);
}

void pace(Pacer& pacer)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point due = pacer.last_present + pacer.period;
    Clock::time_point now = Clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        now = Clock::now();
    }
    pacer.last_present = now;
}

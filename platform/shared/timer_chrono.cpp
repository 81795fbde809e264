/*
 * Monotonic ticks, wall-clock seconds and sleeping from the standard library; the tick count keeps
 * 32 bits, so it wraps about every 49.7 days.
 */
#include "platform/i_timer.h"

#include <chrono>
#include <ctime>
#include <thread>

uint32_t i_tick_count()
{
    auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

int64_t i_time_seconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

void i_sleep_ms(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

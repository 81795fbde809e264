// The clocks on the page: the browser's monotonic clock and the wall clock, or in
// test mode the virtual clocks of the capture tool. A sleep hands the page back
// to the browser until it is over.
#include "platform/i_timer.h"
#include "platform/web/test_clock.h"
#include "platform/web/web_state.h"

#include <emscripten.h>

#include <ctime>

WebClock web_clock;

uint64_t web_elapsed_ms()
{
    return web_clock.slept_ms + frame_time(web_clock.presents, 1000, web_clock.rate);
}

uint32_t i_tick_count()
{
    if (web_clock.test_mode)
        return static_cast<uint32_t>(static_cast<uint64_t>(web_clock.start_time) * 1000 + web_elapsed_ms());
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

int64_t i_time_seconds()
{
    if (web_clock.test_mode) return web_clock.start_time + static_cast<int64_t>(web_elapsed_ms() / 1000);
    return static_cast<int64_t>(std::time(nullptr));
}

void i_sleep_ms(uint32_t milliseconds)
{
    if (web_clock.test_mode) {
        web_clock.slept_ms += milliseconds;
        return;
    }
    emscripten_sleep(milliseconds);
}

void web_start_test_clock(int64_t start_time, FrameRate rate)
{
    web_clock.test_mode = true;
    web_clock.start_time = start_time;
    web_clock.rate = rate;
}

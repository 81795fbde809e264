// The headless backend's own virtual machine: it is never busy, restores every
// surface, makes every window and holds every resource; its clock is the frames'. Alone in its library, so
// that a test program linking tests/seam/ in its place never pulls it in.
#include "platform/headless/headless_device.h"

bool headless_device_busy(const Surface&)
{
    return false;
}

bool headless_device_restores(const Surface&)
{
    return true;
}

bool headless_device_makes_window()
{
    return true;
}

bool headless_device_finds_window(uint64_t)
{
    return true;
}

const char* headless_device_daemon_window()
{
    return nullptr;
}

DrawResult headless_device_step(VideoStep)
{
    return draw_ok;
}

bool headless_device_has_resource(const char*)
{
    return true;
}

uint64_t headless_device_added_ms()
{
    return 0;
}

uint32_t headless_device_counter_shift()
{
    return 0;
}

void headless_device_note_window() {}

void headless_device_note_box(const char*) {}

void headless_device_reset() {}

// The virtual device of the test programs: the headless backend's, failing where a
// test has said. It takes the place of platform/headless/device_headless.cpp.
#include "seam/headless_faults.h"
#include "platform/headless/headless_device.h"

#include <cstring>

HeadlessFaults headless_faults;
HeadlessTestState headless_test;

namespace {

SurfaceFault* find_fault(const Surface* surface, bool make)
{
    HeadlessFaults& f = headless_faults;
    for (size_t i = 0; i < f.surface_count; ++i)
        if (f.surfaces[i].surface == surface) return &f.surfaces[i];
    if (!make || f.surface_count == f.surfaces.size()) return nullptr;
    f.surfaces[f.surface_count] = {surface, 0, false};
    return &f.surfaces[f.surface_count++];
}

} // namespace

void headless_make_busy(const Surface* surface, int32_t calls)
{
    if (SurfaceFault* fault = find_fault(surface, true)) fault->busy_calls += calls;
}

void headless_refuse_restore(const Surface* surface, bool refuse)
{
    if (SurfaceFault* fault = find_fault(surface, true)) fault->refuses_restore = refuse;
}

void headless_clear_surface_faults()
{
    headless_faults.surfaces.fill({});
    headless_faults.surface_count = 0;
}

void headless_hide_resource(const char* name)
{
    for (const char*& h : headless_faults.hidden_resources) {
        if (!h) {
            h = name;
            return;
        }
    }
}

void headless_unhide_resources()
{
    headless_faults.hidden_resources.fill(nullptr);
}

// A busy surface answers still-drawing before anything else, as a device would;
// every answer uses up one busy call.
bool headless_device_busy(const Surface& surface)
{
    if (headless_faults.surface_count == 0) return false;
    SurfaceFault* fault = find_fault(&surface, false);
    if (!fault || fault->busy_calls == 0) return false;
    --fault->busy_calls;
    return true;
}

bool headless_device_restores(const Surface& surface)
{
    if (headless_faults.surface_count == 0) return true;
    const SurfaceFault* fault = find_fault(&surface, false);
    return !fault || !fault->refuses_restore;
}

bool headless_device_makes_window()
{
    return !headless_faults.fail_window;
}

bool headless_device_finds_window(uint64_t)
{
    return !headless_faults.no_given_window;
}

const char* headless_device_daemon_window()
{
    return headless_test.daemon_window_text;
}

DrawResult headless_device_step(VideoStep step)
{
    return headless_faults.fail_video_step == step ? draw_failed : draw_ok;
}

bool headless_device_has_resource(const char* name)
{
    for (const char* h : headless_faults.hidden_resources)
        if (h && std::strcmp(h, name) == 0) return false;
    return true;
}

uint64_t headless_device_added_ms()
{
    return headless_test.extra_ms;
}

uint32_t headless_device_counter_shift()
{
    return headless_test.tick_offset;
}

void headless_device_note_window()
{
    ++headless_test.windows_asked;
}

void headless_device_note_box(const char* text)
{
    ++headless_test.message_boxes;
    headless_test.last_message_box = text;
}

void headless_device_reset()
{
    headless_test = HeadlessTestState{};
    const auto hidden = headless_faults.hidden_resources;
    headless_faults = HeadlessFaults{};
    headless_faults.hidden_resources = hidden;
}

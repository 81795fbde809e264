// The faults a test injects into the headless backend, through the virtual device
// it asks (platform/headless/headless_device.h). Linked into the test programs only:
// the capture tool carries the device that never fails. headless_reset clears all
// but the hidden resources.
#pragma once
#include "platform/i_surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct SurfaceFault {
    const Surface* surface = nullptr;
    int32_t busy_calls = 0;      // calls still to answer with still-drawing
    bool refuses_restore = false;
};

struct HeadlessFaults {
    bool fail_window = false;
    bool no_given_window = false; // no window of the number given is there
    int32_t fail_video_step = -1; // a VideoStep that reports failure, or -1
    std::array<SurfaceFault, 32> surfaces{};
    size_t surface_count = 0;     // entries in use; none in use is the common, fast case
    std::array<const char*, 16> hidden_resources{};
};

extern HeadlessFaults headless_faults;

// The clocks a test moves and what it counts of the backend's calls; cleared by
// headless_reset.
struct HeadlessTestState {
    uint32_t tick_offset = 0;  // added to the millisecond counter (to test its wrap)
    uint64_t extra_ms = 0;     // virtual time added by a test
    uint32_t message_boxes = 0;
    std::string last_message_box;
    uint32_t windows_asked = 0; // calls of i_create_window
    const char* daemon_window_text = nullptr; // what a screensaver daemon would hand over
};

extern HeadlessTestState headless_test;

// The device answers still-drawing to the next `calls` calls that meet `surface`;
// or refuses to restore it while `refuse` holds.
void headless_make_busy(const Surface* surface, int32_t calls);
void headless_refuse_restore(const Surface* surface, bool refuse);
void headless_clear_surface_faults();
// A built-in resource of that name is not found until unhidden, as in a build
// without it. The name must outlive the hiding (a literal, as tests use).
void headless_hide_resource(const char* name);
void headless_unhide_resources();

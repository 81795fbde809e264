// Control of the headless backend: the tests and the capture tool drive the intro
// with a script of messages, a virtual display and virtual clocks whose time is the
// number of presented frames.
#pragma once
#include "platform/frame_rate.h"
#include "platform/i_surface.h"
#include "platform/i_window.h"

#include <cstdint>

// Called after every present with its 1-based index, the visible pixels and palette.
using PresentHook = void (*)(uint32_t index, const Surface& shown, const Palette& palette, void* user);

struct HeadlessState {
    // The virtual display's rate, and with it the capture's: the one value its
    // clocks, its samples and the capture's outputs read.
    FrameRate rate;
    int64_t start_time = 0;      // the wall clock at program start, seconds since 1970
    uint64_t slept_ms = 0;       // virtual time spent in sleeps
    uint32_t presents = 0;
    bool window_exists = false;
    bool window_shown = false;
    PresentHook present_hook = nullptr;
    void* present_user = nullptr;
    bool quiet = false;           // keep message boxes off standard error
    WindowMode window_mode = window_full_screen;
    int display_index = -1; // as i_set_display was given it
    uint64_t given_window = 0;           // for window_given, the window asked for
};

extern HeadlessState headless;

// Back to a fresh process: no window, empty queue and script, no end request, clocks at zero.
void headless_reset();
// Delivers `message` once `after_presents` frames have been presented.
void headless_post_after(uint32_t after_presents, Message message);
// Virtual milliseconds since program start: the time slept and the device's, plus the
// frame_time of the frames shown at the display's rate.
uint64_t headless_elapsed_ms();

// The intro as the system's screensaver: over the whole screen until the user is
// back (a key, a button, the pointer moved more than a few pixels), or as the
// settings' preview until that window goes. Either way silent, and never followed
// by the follow-on: the show goes on until then.
#pragma once
#include "platform/i_window.h"

#include <cstdint>

enum class SaverRole {
    none,        // the intro itself
    full_screen, // the screensaver
    preview,     // inside the settings' window, which takes no input from it
};

struct SaverState {
    SaverRole role = SaverRole::none;
    bool pointer_seen = false; // where it first stood is the place it is measured from
    int32_t pointer_x = 0;
    int32_t pointer_y = 0;
};

extern SaverState saver;

// The farthest the pointer may move on either axis without ending the screensaver: a
// mouse on a shaking desk, or the move Windows reports when the window appears.
constexpr int32_t saver_pointer_slack = 4;

// For the window procedure: true when the message was the screensaver's to handle
// (and it did), false when the intro handles it as ever.
bool saver_handles(const Message& message);

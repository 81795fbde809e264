// The system's screensaver: what it asks of the program it starts as one.
#pragma once
#include <cstdint>

enum class SaverRequest {
    none,        // not started as the screensaver: the program's own command line holds
    full_screen, // the screensaver itself, over the whole screen
    preview,     // a small picture inside the settings' window, `host`
    settings,    // its settings (nothing to set)
};

struct SaverStart {
    SaverRequest request = SaverRequest::none;
    uintptr_t host = 0; // for preview: the system's handle of the window to draw in
};

// How the system started the program: as its screensaver where its own file is named
// as one (a .scr on Windows), and what that command line asks; none everywhere else.
SaverStart i_saver_start(int argc, const char* const argv[]);
// The settings' answer, a box with one OK button that informs (no error).
void i_saver_notice(const char* caption, const char* text);

// The intro's lifetime: the start-up sequence, the failure path and the whole run.
#pragma once
#include "app/ending.h"

#include <cstdint>

constexpr const char* window_title = "Marivane";

struct Surface;

// What the scene redoes after restore_all has loaded an image again: the moire keeps
// the ring image as two indices of its own.
void image_reloaded_in_scene(Surface* surface);

// 0: the message loop follows; otherwise the program ends at once.
int32_t init_intro();
// Releases, shows the message, destroys the window; returns `code`.
int32_t report_startup_failure(int32_t code, const char* message);
// The whole run from start-up to the end; the process's exit code (always 0).
int run_intro();

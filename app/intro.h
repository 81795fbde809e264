// The intro's lifetime: the start-up sequence, the failure path, the release of
// everything, and the hand-over to the follow-on program.
#pragma once
#include <cstdint>

constexpr const char* window_title = "Marivane";
constexpr const char* follow_on_name = "horaXXXX.exe";

struct Surface;

// What the scene redoes after restore_all has loaded an image again: the moire keeps
// the ring image as two indices of its own.
void image_reloaded_in_scene(Surface* surface);
// 0: the message loop follows; otherwise the program ends at once.
int32_t init_intro();
// Releases, shows the message, destroys the window; returns `code`.
int32_t report_startup_failure(int32_t code, const char* message);
// Releases only what is still held: a second call finds nothing to do.
void release_all();
// Starts the follow-on program if its file is here; returns when it is not.
void hand_over();
// The whole run from start-up to the end; the process's exit code (always 0).
int run_intro();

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

// What asked the program from outside to end at once (i_end_requested's causes), or 0.
extern uint32_t end_request;

// Notes the first end request and says what it was; later ones change nothing.
void note_end_request(uint32_t cause);
// Asks the platform whether an end was requested since it was last asked; true
// once one has been, by whatever way it came.
bool end_was_requested();
// 0: the message loop follows; otherwise the program ends at once.
int32_t init_intro();
// Releases, shows the message, destroys the window; returns `code`.
int32_t report_startup_failure(int32_t code, const char* message);
// Releases only what is still held: a second call finds nothing to do.
void release_all();
// Starts the follow-on program if its file is here; returns when it is not, or when
// the end was requested from outside.
void hand_over();
// The whole run from start-up to the end; the process's exit code (always 0).
int run_intro();

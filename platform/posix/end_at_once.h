// The way out for a thread other than the main one when the main thread is held where
// it cannot end the program (a display server that does not answer): no release, no
// hand-over, only what must not stay behind.
#pragma once

// Keeps a descriptor of its own on standard error: the line has to get out even while
// standard error is pointed at /dev/null around a library's noisy start.
void prepare_end_at_once();
// Removes the temporary file, writes `line` to standard error unless that would block,
// and ends the process with 0.
[[noreturn]] void end_at_once(const char* line);
// For the main thread once another has begun to end the process: it waits for that.
[[noreturn]] void wait_for_end_at_once();

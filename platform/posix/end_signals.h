// The end signals on POSIX, for the backend that turns them into its requests.
#pragma once

// Installs the handlers: every signal whose default would end the process latches
// an end request (platform/shared/end_latch.h), but for the faults (SEGV, BUS, FPE, ILL,
// ABRT, TRAP, SYS), which remove the temporary files and then end it as they would have.
void catch_end_signals();
// Readable for good once an end signal was caught: the handler writes to it and
// nobody drains it, so every wait that includes it ends from then on.
int end_signal_fd();
// Waits until `fd` (or -1 for none) is readable or hung up, an end is requested, or
// `milliseconds` pass (-1: no limit). True when it was the end request.
bool wait_for_fd_or_end(int fd, int milliseconds);
// In a child process: the signals as a new program would find them.
void default_signals_in_child();

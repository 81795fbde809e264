// The requests to stop that reach a long run from outside: Ctrl+C (SIGINT), SIGTERM,
// SIGHUP when the terminal goes away, and on POSIX every other signal whose default
// would end the process (SIGQUIT, SIGXCPU at the CPU time limit, SIGUSR1, the
// real-time ones...), but a fault's and a write's. The handler only notes the signal; the run
// looks at it between frames and ends there in good order, and a wait for someone
// else (a pipe's reader) gives way to it.
#pragma once

// From now on a stop request is noted instead of ending the process.
void i_catch_stop_signals();
// The number of the first stop signal that came since i_catch_stop_signals, or 0.
int i_stop_signal();
// Waits up to `ms` milliseconds for a stop signal; true once one has come (at once
// if one came before).
bool i_wait_stop_signal(int ms);
// Back to the handling before i_catch_stop_signals (normally: the next one ends the process).
void i_release_stop_signals();

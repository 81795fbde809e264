// The requests to stop that reach a long run from outside: Ctrl+C (SIGINT), SIGTERM,
// and SIGHUP when the terminal goes away. The handler only notes the signal; the run
// looks at it between frames and ends there in good order.
#pragma once

// From now on a stop request is noted instead of ending the process.
void i_catch_stop_signals();
// The number of the first stop signal that came since i_catch_stop_signals, or 0.
int i_stop_signal();
// Back to the handling before i_catch_stop_signals (normally: the next one ends the process).
void i_release_stop_signals();

// The signals that ask the process from outside to end: every catchable one whose
// default ends it, but the write signals (write_signals.h) and the faults
// (fault_signals.h). The intro's end requests and the capture's stop signals alike.
#pragma once
#include <csignal>

// Fills `set` with them, the real-time signals included.
void fill_end_signal_set(sigset_t& set);

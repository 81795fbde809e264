// The signals that report a fault of the program (SEGV, BUS, FPE, ILL, ABRT, TRAP,
// SYS): the temporary files are removed, then the signal has its way, so the status
// and the core stay true.
#pragma once

// Installs the handler, once for the process; a fault signal ignored stays ignored.
void catch_fault_signals();
// In a child process: the actions found at start-up.
void default_fault_signals();

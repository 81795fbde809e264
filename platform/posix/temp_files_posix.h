// The private temporary files are remembered from the moment they exist until they
// are removed, so that an end that leaves no time for the ordinary release (a fault
// signal's handler, a watchdog that ends the process) can still remove them.
#pragma once

// Removes every temporary file made and not yet removed. Async-signal-safe: only
// unlink, on paths prepared when the files were made; safe from any thread.
void remove_temp_files_now();
// An output under its hidden name until it is placed (i_stage_file): removed as well
// by remove_temp_files_now until forgotten.
void remember_temp_file(const char* path);
void forget_temp_file(const char* path);

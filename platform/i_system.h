// Process-level services: debugger output, the hand-over, files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that no file
// or connection opened later takes their place. The first thing the program does.
void i_open_standard_streams();

// Lines meant for a developer, never for the user: standard error.
void i_debug_output(const char* text);

// Replaces the process with the program `name` in the current working directory,
// with an empty argument list and the environment passed on. Returns only when
// there is no such file or it cannot be started.
void i_exec_replace(const char* name);

// Creates a new file exclusively, with a unique name starting with `prefix` in the
// system's temporary directory, readable and writable by the user only, and writes
// `size` bytes in one write. The path is left in `path` (empty when no file was made).
bool i_write_temp_file(const char* prefix, const uint8_t* data, size_t size, std::string& path);
// Removes a file; a missing file is no error.
void i_remove_file(const std::string& path);

// The hand-over as the backend does it: the SDL backend replaces the process
// (i_exec_replace); the headless one only says that it would have.
void i_hand_over(const char* name);

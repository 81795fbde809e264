// Process-level services: debugger output, the hand-over, files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that no file
// or connection opened later takes their place. The first thing the program does.
void i_open_standard_streams();

// The program's arguments as UTF-8 strings, and its console showing UTF-8 text. On
// Windows the arguments main gets are in the ANSI code page, which cannot spell
// every name: they are read again from the system's UTF-16 command line (argv then
// points at strings kept to the end). Before anything reads the arguments.
void i_utf8_arguments(int& argc, char**& argv);

// From now on a write that the system would answer with a signal (to a pipe whose
// reader has gone, past the file size limit) fails with an error instead; a program
// the hand-over starts finds the defaults. Before any output and any thread.
void i_ignore_write_signals();

// Lines meant for a developer, never for the user: standard error.
void i_debug_output(const char* text);

// Replaces the process with the program `name` in the current working directory,
// with an empty argument list and the environment passed on. Returns only when
// there is no such file, silently, or it cannot be started, saying why in one line
// on standard error.
void i_exec_replace(const char* name);

// Creates a new file exclusively, with a unique name starting with `prefix` in the
// system's temporary directory, readable and writable by the user only, and writes
// `size` bytes. The path is left in `path`. When the file cannot be made or written
// whole (a full disk, the file size limit), no part of it is left, `path` is empty,
// one line on standard error says why, and the result is false. On Windows `path`
// is spelt in the ANSI code page, as the C runtime's fopen takes it.
bool i_write_temp_file(const char* prefix, const uint8_t* data, size_t size, std::string& path);
// The program that line starts with ("marivane" unless named here), and every line
// the headless backend writes to standard error.
void i_name_program(const char* name);
const char* i_program_name();
// Removes a file; a missing file is no error.
void i_remove_file(const std::string& path);

// The hand-over as the backend does it: the SDL backend replaces the process
// (i_exec_replace); the headless one only says that it would have.
void i_hand_over(const char* name);

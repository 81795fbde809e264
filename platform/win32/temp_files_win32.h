// The program's temporary files: made exclusively under a random name in the user's
// temporary folder, readable by the user only, and remembered until removed, so that
// an end of the session that leaves no time for the normal release can still
// remove them.
#pragma once
#include <string>
#include <windows.h>

struct TempFile {
    HANDLE handle = INVALID_HANDLE_VALUE; // open for writing, or INVALID_HANDLE_VALUE
    std::string path;                     // in the ANSI code page
    DWORD error = 0;                      // why it was not made
};

TempFile create_private_temp_file(const char* prefix);
void forget_temp_file(const std::string& path);
// Removes every file made and not yet removed; safe from any thread.
void remove_temp_files_now();

// Commands printed for the user to type: the system's command interpreter (sh on
// POSIX, cmd.exe at its prompt on Windows) and then the program's own reading of
// its command line must hand each word over unchanged.
#pragma once
#include <string>

// The word as it is when the interpreter passes it on as it stands, else quoted.
std::string i_command_word(const std::string& word);

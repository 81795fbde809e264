// Text between the program's strings and the system's UTF-16. Messages are UTF-8;
// file paths are in the ANSI code page, the one the C runtime's fopen takes (libxmp
// opens the module by name through it).
#pragma once
#include <string>

std::wstring wide_from_utf8(const char* text);
std::wstring wide_from_native(const std::string& path);
// False when the ANSI code page cannot spell `path` exactly.
bool native_from_wide(const std::wstring& path, std::string& native);

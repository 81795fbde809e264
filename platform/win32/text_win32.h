// Text between the program's strings and the system's UTF-16. Messages, arguments
// and the names of the capture's files are UTF-8; the module's temporary file is
// spelt in the ANSI code page, the one the C runtime's fopen takes (libxmp opens
// it by name through it).
#pragma once
#include <string>

std::wstring wide_from_utf8(const char* text);
std::string utf8_from_wide(const wchar_t* text);
std::wstring wide_from_native(const std::string& path);
// False when the ANSI code page cannot spell `path` exactly.
bool native_from_wide(const std::wstring& path, std::string& native);

// The C runtime's error number for a Windows error, so that a reason reads as on
// POSIX (strerror).
#pragma once
#include <windows.h>

int errno_of_windows_error(DWORD error);

/*
 * Folds Windows error codes into the few errno values that callers report or branch on, with EIO
 * for any code not listed.
 */
#include "platform/win32/errno_win32.h"

#include <cerrno>

int errno_of_windows_error(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    // i_place_file tells a taken name from other failures by this EEXIST.
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

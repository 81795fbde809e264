// Windows output files: CREATE_NEW, which never opens what is already there, and
// never through a reparse point (a symbolic link or junction planted in the folder).
#include "platform/i_output_file.h"
#include "platform/win32/text_win32.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}

std::FILE* stream_of(HANDLE handle, int flags = _O_WRONLY, const char* mode = "wb")
{
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EIO;
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, mode);
    if (!stream) _close(fd);
    return stream;
}

// NUL, CON and the like, and the \\.\ namespace of devices and pipes.
bool names_device(const std::wstring& path)
{
    if (path.rfind(L"\\\\.\\", 0) == 0) return true;
    static const wchar_t* const reserved[] = {L"NUL", L"CON", L"PRN", L"AUX"};
    for (const wchar_t* name : reserved)
        if (_wcsicmp(path.c_str(), name) == 0) return true;
    return false;
}

} // namespace

PathKind i_path_kind(const char* path)
{
    std::wstring wide = wide_from_utf8(path);
    if (names_device(wide)) return PathKind::device;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::device;
    return PathKind::file;
}

std::FILE* i_create_new_file(const char* path)
{
    return stream_of(CreateFileW(wide_from_utf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::FILE* i_create_new_file_to_update(const char* path)
{
    std::FILE* file = stream_of(CreateFileW(wide_from_utf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                            nullptr),
                                _O_RDWR, "w+b");
    if (file) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool i_seek_file(std::FILE* file, uint64_t offset)
{
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

std::FILE* i_open_device(const char* path)
{
    HANDLE handle = CreateFileW(wide_from_utf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return stream_of(handle);
    DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        CloseHandle(handle);
        errno = EEXIST;
        return nullptr;
    }
    return stream_of(handle);
}

bool i_folder_writable(const char* path)
{
    // Windows keeps no write bit on folders: _waccess only sees the read-only one.
    return _waccess(wide_from_utf8(path).c_str(), 2) == 0;
}

bool i_is_terminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

bool i_cut_file(std::FILE* file, uint64_t size)
{
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

// Buffered, as before: an anonymous pipe has no wait here that a console event could
// end, so a reader that stops reading holds the write.
StreamWrite i_write_stream(std::FILE* stream, const void* data, size_t size)
{
    errno = 0;
    if (std::fwrite(data, 1, size, stream) == size) return StreamWrite::done;
    return errno == EPIPE ? StreamWrite::reader_gone : StreamWrite::failed;
}

// Windows output files: CREATE_NEW, which never opens what is already there, and
// never through a reparse point (a symbolic link or junction planted in the folder).
// A staged file takes its name with MoveFileExW, which replaces a file there only
// with MOVEFILE_REPLACE_EXISTING.
#include "platform/i_output_file.h"
#include "platform/shared/staged_file.h"
#include "platform/win32/errno_win32.h"
#include "platform/win32/text_win32.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

// Takes the handle over whether it succeeds or not: on failure the handle is already closed and
// the caller must not touch it again. An invalid handle is accepted, so a CreateFileW call can be
// passed straight in, as long as nothing changes the last error in between.
std::FILE* stream_of(HANDLE handle, int flags = _O_WRONLY, const char* mode = "wb")
{
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errno_of_windows_error(GetLastError());
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EIO;
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, mode);
    // The descriptor has owned the handle since _open_osfhandle, so _close ends both, and a
    // CloseHandle here would close it a second time.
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

// Tries before giving up on a folder full of names like ours.
constexpr int name_tries = 100;

// The time and the process: unlike another run's.
uint64_t name_entropy()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // The process number is laid over the counter from bit 40 up, so two processes that read the
    // same count still differ: numbers 8 and 12 part at bit 42.
    return uint64_t(now.QuadPart) ^ (uint64_t(GetCurrentProcessId()) << 40);
}

} // namespace

// Volume and index together tell one file from another whatever its name. Both outputs stay
// untouched when the answer is false, which is also the answer for a folder or a link.
bool staged_identity_of(const std::string& path, uint64_t& volume, uint64_t& index)
{
    // Asking for attributes alone and sharing everything lets this open succeed beside other users
    // of the file. The two flags open a link itself and allow a folder to be opened, so that the
    // attribute test below can turn both away.
    HANDLE handle = CreateFileW(wide_from_utf8(path.c_str()).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(handle, &info) != 0 &&
                 !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    CloseHandle(handle);
    if (!known) return false;
    volume = info.dwVolumeSerialNumber;
    // The high half moves up 32 bits: high 1 and low 2 give 0x100000002.
    index = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}

std::FILE* i_stage_file(const std::string& path, bool replace, bool to_update, StagedFile& staged)
{
    staged_begin(staged, path, replace);
    DWORD access = to_update ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    for (int attempt = 0; attempt < name_tries; ++attempt) {
        std::string hidden = staged_hidden_name(path, "/\\:", std::string::npos, name_entropy());
        HANDLE handle = CreateFileW(wide_from_utf8(hidden.c_str()).c_str(), access, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        // Only a taken name is worth another try. Other errors go on to stream_of, which turns the
        // last error into errno.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
        std::FILE* file = to_update ? stream_of(handle, _O_RDWR, "w+b") : stream_of(handle);
        if (!file) {
            // stream_of has closed the handle by now, so the file can be deleted. The value is
            // only compared, to tell a file made here from one that never was.
            if (handle != INVALID_HANDLE_VALUE) DeleteFileW(wide_from_utf8(hidden.c_str()).c_str());
            return nullptr;
        }
        // This has to come before the first read or write on the stream.
        if (to_update) std::setvbuf(file, nullptr, _IONBF, 0);
        // Set only once the stream exists, because i_place_file and i_drop_file take a name here
        // as a file to move or delete.
        staged.hidden = hidden;
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

// The stream must be closed before this call: it was opened without FILE_SHARE_DELETE, so Windows
// would refuse both the move and the deletion. With nothing staged, as after an earlier placing,
// it reports placed and does nothing.
FilePlaced i_place_file(StagedFile& staged)
{
    if (staged.hidden.empty()) return FilePlaced::placed;
    // Asked before the move, for afterwards the path leads to our own file.
    bool other = staged.replace && staged_another_file_came(staged);
    DWORD flags = MOVEFILE_WRITE_THROUGH | (staged.replace ? MOVEFILE_REPLACE_EXISTING : 0);
    std::wstring from = wide_from_utf8(staged.hidden.c_str()), to = wide_from_utf8(staged.path.c_str());
    if (!MoveFileExW(from.c_str(), to.c_str(), flags)) {
        // Kept aside because i_drop_file calls Windows again and may overwrite the last error.
        int error = errno_of_windows_error(GetLastError());
        i_drop_file(staged);
        errno = error;
        return error == EEXIST ? FilePlaced::taken : FilePlaced::failed;
    }
    // The hidden name is gone after the move; clearing it turns a later i_drop_file into a no-op.
    staged.hidden.clear();
    return other ? FilePlaced::replaced_other : FilePlaced::placed;
}

void i_drop_file(StagedFile& staged)
{
    if (staged.hidden.empty()) return;
    DeleteFileW(wide_from_utf8(staged.hidden.c_str()).c_str());
    staged.hidden.clear();
}

PathKind i_path_kind(const char* path)
{
    std::wstring wide = wide_from_utf8(path);
    if (names_device(wide)) return PathKind::device;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
    // Links are tested before folders because a junction carries both attributes and would
    // otherwise pass for a plain folder.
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

// An offset of 2^63 or more turns negative in the cast, and the seek then fails.
bool i_seek_file(std::FILE* file, uint64_t offset)
{
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

std::FILE* i_open_device(const char* path)
{
    HANDLE handle = CreateFileW(wide_from_utf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Nothing to open here: stream_of is called only to set errno and return null.
    if (handle == INVALID_HANDLE_VALUE) return stream_of(handle);
    DWORD type = GetFileType(handle);
    // An ordinary file is of the disk type and is refused with EEXIST. OPEN_EXISTING has not
    // truncated it, so its contents are as they were.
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
    // Flushed first, since bytes still buffered would be written after the cut and could lengthen
    // the file again.
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
}

// Buffered, as before: an anonymous pipe has no wait here that a console event could
// end, so a reader that stops reading holds the write.
StreamWrite i_write_stream(std::FILE* stream, const void* data, size_t size)
{
    // Cleared so that an EPIPE left by an earlier call is not taken for this stream's reader
    // having gone.
    errno = 0;
    if (std::fwrite(data, 1, size, stream) == size) return StreamWrite::done;
    return errno == EPIPE ? StreamWrite::reader_gone : StreamWrite::failed;
}

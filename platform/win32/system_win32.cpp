// Windows services: the hand-over by starting the follow-on and leaving, the private
// temporary file, debug lines for the debugger.
#include "platform/i_system.h"
#include "platform/win32/errno_win32.h"
#include "platform/win32/temp_files_win32.h"
#include "platform/win32/text_win32.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <cwchar>
#include <windows.h>

namespace {

// The program the line about a file that cannot be made starts with.

// What a silent show owes its user: the reason in one line, in the words POSIX uses.
bool failed(DWORD error)
{
    std::fprintf(stderr, "%s: the temporary file cannot be made (%s)\n", i_program_name(),
                 std::strerror(errno_of_windows_error(error)));
    return false;
}

// The line the POSIX hand-over gives.
void say_not_started(const char* name, const char* reason)
{
    std::fprintf(stderr, "marivane: the next program .\\%s cannot be started (%s)\n", name, reason);
}

// The system's text for an error about the file `name` ("%1" in the text), without
// its full stop and line end.
std::string system_reason(DWORD error, const char* name)
{
    char text[256] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && std::strchr("\r\n. ", text[length - 1])) --length;
    if (length == 0) return "error " + std::to_string(error);
    std::string reason(text, length);
    if (size_t at = reason.find("%1"); at != std::string::npos) reason.replace(at, 2, name);
    return reason;
}

} // namespace

void i_open_standard_streams()
{
    // A window program starts without them; NUL takes their place, so that no file
    // opened later becomes one of them.
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) >= 0) continue;
        int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (opened >= 0 && opened != fd) {
            _dup2(opened, fd);
            _close(opened);
        }
    }
}

// Windows sends no signal for a failed write.
void i_ignore_write_signals() {}

void i_debug_output(const char* text)
{
    OutputDebugStringW(wide_from_utf8(text).c_str());
}

void i_exec_replace(const char* name)
{
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return;
    std::wstring path(length, L'\0');
    length = GetCurrentDirectoryW(length, path.data());
    path.resize(length);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += wide_from_utf8(name);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        say_not_started(name, "it is a folder");
        return;
    }
    // A running program cannot be replaced here: the follow-on starts with an empty
    // command line (CreateProcessW may write into it, so it is a buffer of our own),
    // and this process then leaves as the replaced one would have.
    wchar_t command_line[1] = {L'\0'};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        say_not_started(name, system_reason(GetLastError(), name).c_str());
        return;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::fflush(nullptr);
    ExitProcess(0);
}

bool i_write_temp_file(const char* prefix, const uint8_t* data, size_t size, std::string& path)
{
    path.clear();
    TempFile file = create_private_temp_file(prefix);
    if (file.handle == INVALID_HANDLE_VALUE) return failed(file.error);
    path = file.path;
    bool written = true;
    while (size > 0 && written) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD done = 0;
        written = WriteFile(file.handle, data, chunk, &done, nullptr) && done == chunk;
        if (!written) file.error = GetLastError();
        data += done;
        size -= done;
    }
    if (!CloseHandle(file.handle) && written) {
        file.error = GetLastError();
        written = false;
    }
    if (written) return true;
    i_remove_file(path);
    path.clear();
    return failed(file.error);
}

void i_remove_file(const std::string& path)
{
    if (path.empty()) return;
    DeleteFileW(wide_from_native(path).c_str());
    forget_temp_file(path);
}

// The screensaver on Windows: the system starts a program as its screensaver by
// its file's .scr name, with a command line of its own, and its settings answer in
// the system's box.
#include "platform/i_saver.h"
#include "platform/shared/saver_line.h"
#include "platform/win32/text_win32.h"

#include <string>
#include <windows.h>

namespace {

// The file this process runs from: what Windows went by, whatever the command line
// spells (a short 8.3 name, no path at all).
bool named_as_saver()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return false;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.size() >= 4 && CompareStringOrdinal(path.c_str() + path.size() - 4, 4, L".scr", 4, TRUE) == CSTR_EQUAL;
}

} // namespace

SaverStart i_saver_start(int argc, const char* const argv[])
{
    if (!named_as_saver()) return {};
    return read_saver_line(argc, argv);
}

void i_saver_notice(const char* caption, const char* text)
{
    MessageBoxW(nullptr, wide_from_utf8(text).c_str(), wide_from_utf8(caption).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

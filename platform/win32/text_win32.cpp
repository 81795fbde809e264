#include "platform/win32/text_win32.h"

#include <windows.h>

namespace {

std::wstring widen(UINT code_page, const char* text, int length)
{
    int needed = MultiByteToWideChar(code_page, 0, text, length, nullptr, 0);
    if (needed <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(code_page, 0, text, length, wide.data(), needed);
    return wide;
}

} // namespace

std::wstring wide_from_utf8(const char* text)
{
    std::wstring wide = widen(CP_UTF8, text, -1);
    if (!wide.empty()) wide.pop_back(); // the terminator counted by -1
    return wide;
}

std::string utf8_from_wide(const wchar_t* text)
{
    int needed = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return std::string();
    std::string utf8(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), needed, nullptr, nullptr);
    utf8.pop_back(); // the terminator
    return utf8;
}

std::wstring wide_from_native(const std::string& path)
{
    return widen(CP_ACP, path.data(), static_cast<int>(path.size()));
}

bool native_from_wide(const std::wstring& path, std::string& native)
{
    native.clear();
    if (path.empty()) return true;
    int length = static_cast<int>(path.size());
    BOOL lossy = FALSE;
    int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), length, nullptr, 0, nullptr, &lossy);
    if (needed <= 0 || lossy) return false;
    native.resize(static_cast<size_t>(needed));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), length, native.data(), needed, nullptr, nullptr);
    return true;
}

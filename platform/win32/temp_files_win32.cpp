#include "platform/win32/temp_files_win32.h"
#include "platform/win32/text_win32.h"

#include <cstdio>
#include <mutex>
#include <ntsecapi.h>
#include <sddl.h>

namespace {

constexpr int max_remembered = 4;
constexpr int name_attempts = 16;

std::mutex remembered_mutex;
std::string remembered[max_remembered];

// The temporary folder, spelt so that the C runtime can open files in it.
bool temp_folder(std::wstring& wide, std::string& native)
{
    wchar_t buffer[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return false;
    wide.assign(buffer, length);
    if (native_from_wide(wide, native)) return true;
    // A name the code page cannot spell (a user name in another script): the
    // short form is plain ASCII.
    length = GetShortPathNameW(wide.c_str(), buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return false;
    wide.assign(buffer, length);
    return native_from_wide(wide, native);
}

std::wstring random_suffix()
{
    unsigned char bytes[8] = {};
    if (!RtlGenRandom(bytes, sizeof bytes)) {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        *reinterpret_cast<DWORD*>(bytes) = static_cast<DWORD>(counter.QuadPart) ^ GetCurrentProcessId();
    }
    wchar_t text[2 * sizeof bytes + 1];
    for (size_t i = 0; i < sizeof bytes; ++i) std::swprintf(text + 2 * i, 3, L"%02x", bytes[i]);
    return text;
}

// A security descriptor whose only entry gives the current user full access to the file.
PSECURITY_DESCRIPTOR user_only_descriptor()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    unsigned char buffer[256];
    DWORD length = 0;
    BOOL ok = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length);
    CloseHandle(token);
    if (!ok) return nullptr;
    wchar_t* sid_text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid_text)) return nullptr;
    std::wstring sddl = std::wstring(L"D:P(A;;FA;;;") + sid_text + L")";
    LocalFree(sid_text);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

void remember(const std::string& path)
{
    std::lock_guard<std::mutex> lock(remembered_mutex);
    for (std::string& slot : remembered)
        if (slot.empty()) {
            slot = path;
            return;
        }
}

} // namespace

TempFile create_private_temp_file(const char* prefix)
{
    TempFile file;
    std::wstring folder;
    std::string native_folder;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!temp_folder(folder, native_folder) || !(descriptor = user_only_descriptor())) {
        file.error = GetLastError();
        return file;
    }
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    // CREATE_NEW never opens what is already there, so no planted file or link is used.
    for (int attempt = 0; attempt < name_attempts; ++attempt) {
        std::wstring name = wide_from_utf8(prefix) + L"-" + random_suffix() + L".tmp";
        file.handle = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file.handle != INVALID_HANDLE_VALUE) {
            std::string native_name;
            native_from_wide(name, native_name);
            file.path = native_folder + native_name;
            break;
        }
        file.error = GetLastError();
        if (file.error != ERROR_FILE_EXISTS) break;
    }
    LocalFree(descriptor);
    if (file.handle != INVALID_HANDLE_VALUE) remember(file.path);
    return file;
}

void forget_temp_file(const std::string& path)
{
    std::lock_guard<std::mutex> lock(remembered_mutex);
    for (std::string& slot : remembered)
        if (slot == path) slot.clear();
}

void remove_temp_files_now()
{
    std::lock_guard<std::mutex> lock(remembered_mutex);
    for (std::string& slot : remembered)
        if (!slot.empty()) {
            DeleteFileW(wide_from_native(slot).c_str());
            slot.clear();
        }
}

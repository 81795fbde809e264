// The user's Pictures folder, as the shell knows it (it may be moved or redirected).
#include "platform/i_pictures.h"
#include "platform/win32/text_win32.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

std::string i_pictures_folder()
{
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path) == S_OK) folder = utf8_from_wide(path);
    CoTaskMemFree(path);
    return folder.empty() ? "." : folder;
}

// The pictures folder on a Linux desktop, where the XDG user directories name it.
#include "platform/i_pictures.h"
#include "platform/shared/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool is_folder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string read_user_dirs(const std::string& home)
{
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    std::ifstream file(config + "/user-dirs.dirs");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

std::string i_pictures_folder()
{
    const std::string home = environment("HOME");
    if (std::string named = environment("XDG_PICTURES_DIR"); is_folder(named)) return named;
    if (std::string named = pictures_dir_in_user_dirs(read_user_dirs(home), home); is_folder(named)) return named;
    if (!home.empty() && is_folder(home + "/Pictures")) return home + "/Pictures";
    return ".";
}

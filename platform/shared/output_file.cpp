// The choice between a new file and a device that is already there, the same on every
// system: what the path is decides, never the mode of an open that may follow a link.
// And whether two names are one file, through the standard library on every system.
#include "platform/i_output_file.h"
#include "platform/path_text.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

std::FILE* i_open_output(const char* path)
{
    std::FILE* made = i_create_new_file(path);
    if (made || errno != EEXIST) return made;
    if (i_path_kind(path) != PathKind::device) {
        errno = EEXIST;
        return nullptr;
    }
    return i_open_device(path);
}

bool i_same_file(const char* first, const char* second)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(path_of(first), path_of(second), error)) return true;
    // Missing (either of them): the same folder and name, with the links on the way resolved.
    fs::path one = fs::weakly_canonical(fs::absolute(path_of(first), error), error);
    if (error) return false;
    fs::path other = fs::weakly_canonical(fs::absolute(path_of(second), error), error);
    return !error && one == other;
}

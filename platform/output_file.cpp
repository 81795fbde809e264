// The choice between a new file and a device that is already there, the same on every
// system: what the path is decides, never the mode of an open that may follow a link.
#include "platform/i_output_file.h"

#include <cerrno>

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

#include "capture/outputs/staged_outputs.h"

#include <cerrno>
#include <cstring>

std::FILE* open_staged(const std::string& path, bool overwrite, bool to_update, const char* what, StagedFile& staged)
{
    errno = 0;
    std::FILE* file = i_stage_file(path, overwrite, to_update, staged);
    if (!file)
        std::fprintf(stderr, "marivane-capture: cannot create the %s %s: %s\n", what, path.c_str(),
                     std::strerror(errno ? errno : EIO));
    return file;
}

bool place_staged(StagedFile& staged)
{
    const char* path = staged.path.c_str();
    errno = 0;
    switch (i_place_file(staged)) {
    case FilePlaced::placed:
        return true;
    case FilePlaced::replaced_other:
        std::fprintf(stderr,
                     "marivane-capture: %s was written by another run while this one ran; this run's file replaced it\n",
                     path);
        return true;
    case FilePlaced::taken:
        std::fprintf(stderr, "marivane-capture: %s appeared while this run wrote it: it is left as it is, and this run's "
                             "file removed (--overwrite replaces it)\n",
                     path);
        return false;
    case FilePlaced::failed:
        break;
    }
    std::fprintf(stderr, "marivane-capture: cannot move the finished file to %s: %s\n", path,
                 std::strerror(errno ? errno : EIO));
    return false;
}

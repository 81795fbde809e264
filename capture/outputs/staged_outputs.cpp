/*
 * Wraps the platform's staging and placing of output files, turning each outcome into a message on
 * stderr and a simple result. A file opened here is later handed to place_staged through the same
 * StagedFile, which succeeds even when it displaced another run's file.
 */
#include "capture/outputs/staged_outputs.h"
#include "capture/capture_program.h"

#include <cerrno>
#include <cstring>

std::FILE* open_staged(const std::string& path, bool overwrite, bool to_update, const char* what, StagedFile& staged)
{
    // Cleared so that an old error is not reported as this one's cause; if it is still 0 after a
    // failure, the message falls back to EIO.
    errno = 0;
    std::FILE* file = i_stage_file(path, overwrite, to_update, staged);
    if (!file)
        capture_message(stderr, "cannot create the %s %s: %s\n", what, path.c_str(),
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
        capture_message(stderr,
                        "%s was written by another run while this one ran; this run's file replaced it\n",
                        path);
        return true;
    case FilePlaced::taken:
        capture_message(stderr, "%s appeared while this run wrote it: it is left as it is, and this run's "
                                "file removed (--overwrite replaces it)\n",
                        path);
        return false;
    case FilePlaced::failed:
        break;
    }
    capture_message(stderr, "cannot move the finished file to %s: %s\n", path,
                    std::strerror(errno ? errno : EIO));
    return false;
}

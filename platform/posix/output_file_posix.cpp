// POSIX output files: O_EXCL with O_NOFOLLOW, so a name planted in a shared folder
// (a link to someone's file, or a file of its own) is never written through.
#include "platform/i_output_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::FILE* stream_of(int fd)
{
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "wb");
    if (stream) return stream;
    int error = errno;
    close(fd);
    errno = error;
    return nullptr;
}

} // namespace

PathKind i_path_kind(const char* path)
{
    struct stat info {};
    if (lstat(path, &info) != 0) return PathKind::missing;
    if (S_ISREG(info.st_mode)) return PathKind::file;
    if (S_ISLNK(info.st_mode)) return PathKind::link;
    if (S_ISDIR(info.st_mode)) return PathKind::folder;
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return PathKind::device;
    return PathKind::other;
}

std::FILE* i_create_new_file(const char* path)
{
    return stream_of(open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

std::FILE* i_open_device(const char* path)
{
    int fd = open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        close(fd);
        errno = EEXIST;
        return nullptr;
    }
    return stream_of(fd);
}

bool i_folder_writable(const char* path)
{
    return access(path, W_OK | X_OK) == 0;
}

bool i_is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

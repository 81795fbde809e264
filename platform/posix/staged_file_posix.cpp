// POSIX staged files: the hidden name made with O_EXCL|O_NOFOLLOW (mode 0666 less the
// umask, as the file would have had under its own name), the move a rename: with
// RENAME_NOREPLACE where nothing may be replaced, else link and unlink, which fail
// alike when the name is taken.
#include "platform/i_output_file.h"
#include "platform/posix/temp_files_posix.h"
#include "platform/shared/staged_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tries before giving up on a folder full of names like ours.
constexpr int name_tries = 100;
// Room for ".", "." and the six characters within a file name's longest.
constexpr size_t longest_base = NAME_MAX - 8;

// The time and the process: unlike another run's.
uint64_t name_entropy()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20) ^ (uint64_t(getpid()) << 40);
}

bool move_without_replacing(const char* from, const char* to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    // A file system without the flag: the link below does the same.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
#endif
    if (link(from, to) != 0) return false;
    unlink(from);
    return true;
}

} // namespace

bool staged_identity_of(const std::string& path, uint64_t& volume, uint64_t& index)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    volume = uint64_t(info.st_dev);
    index = uint64_t(info.st_ino);
    return true;
}

std::FILE* i_stage_file(const std::string& path, bool replace, bool to_update, StagedFile& staged)
{
    staged_begin(staged, path, replace);
    int access = to_update ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < name_tries; ++attempt) {
        std::string hidden = staged_hidden_name(path, "/", longest_base, name_entropy());
        int fd = open(hidden.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return nullptr;
        std::FILE* file = fdopen(fd, to_update ? "w+b" : "wb");
        if (!file) {
            int error = errno;
            close(fd);
            unlink(hidden.c_str());
            errno = error;
            return nullptr;
        }
        if (to_update) std::setvbuf(file, nullptr, _IONBF, 0);
        staged.hidden = hidden;
        remember_temp_file(hidden.c_str());
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

FilePlaced i_place_file(StagedFile& staged)
{
    if (staged.hidden.empty()) return FilePlaced::placed;
    const char* hidden = staged.hidden.c_str();
    bool other = staged.replace && staged_another_file_came(staged);
    bool moved = staged.replace ? rename(hidden, staged.path.c_str()) == 0
                                : move_without_replacing(hidden, staged.path.c_str());
    if (!moved) {
        int error = errno;
        i_drop_file(staged);
        errno = error;
        return error == EEXIST ? FilePlaced::taken : FilePlaced::failed;
    }
    forget_temp_file(hidden);
    staged.hidden.clear();
    return other ? FilePlaced::replaced_other : FilePlaced::placed;
}

void i_drop_file(StagedFile& staged)
{
    if (staged.hidden.empty()) return;
    unlink(staged.hidden.c_str());
    forget_temp_file(staged.hidden.c_str());
    staged.hidden.clear();
}

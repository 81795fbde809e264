// The private temporary file, in $TMPDIR (or /tmp), on any POSIX system and in the
// page's memory file system alike.
#include "platform/i_system.h"
#include "platform/posix/temp_files_posix.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The music's module, and the capture's video and WAV under their hidden names.
constexpr int max_remembered = 4;

// A path a signal handler may read: it only looks at a slot marked ready, and the
// path is written before the mark.
struct RememberedPath {
    std::atomic<bool> ready{false};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free);

RememberedPath remembered[max_remembered];
// The program the line about a file that cannot be made starts with.

void remember(const std::string& path)
{
    if (path.size() >= PATH_MAX) return;
    for (RememberedPath& slot : remembered) {
        if (slot.ready.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.ready.store(true);
        return;
    }
}

// What a silent show owes its user: the reason in one line.
bool failed(int error)
{
    std::fprintf(stderr, "%s: the temporary file cannot be made (%s)\n", i_program_name(), std::strerror(error));
    return false;
}

void forget(const std::string& path)
{
    for (RememberedPath& slot : remembered)
        if (slot.ready.load() && path == slot.path) slot.ready.store(false);
}

} // namespace

bool i_write_temp_file(const char* prefix, const uint8_t* data, size_t size, std::string& path)
{
    path.clear();
    const char* directory = std::getenv("TMPDIR");
    if (!directory || !*directory) directory = "/tmp";
    std::string pattern = std::string(directory) + "/" + prefix + "-XXXXXX";
    // mkstemp creates the file exclusively with mode 0600, so no planted link is followed.
    int fd = mkstemp(pattern.data());
    if (fd < 0) return failed(errno);
    remember(pattern);
    size_t written = 0;
    int error = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (written == size && error == 0) {
        path = pattern;
        return true;
    }
    // Past the file size limit (SIGXFSZ ignored: EFBIG) or a full disk: a part of the
    // file is no use to anyone.
    i_remove_file(pattern);
    return failed(error);
}

void i_remove_file(const std::string& path)
{
    if (path.empty()) return;
    unlink(path.c_str());
    forget(path);
}

void remember_temp_file(const char* path)
{
    remember(path);
}

void forget_temp_file(const char* path)
{
    forget(path);
}

void remove_temp_files_now()
{
    for (RememberedPath& slot : remembered)
        if (slot.ready.load()) unlink(slot.path);
}

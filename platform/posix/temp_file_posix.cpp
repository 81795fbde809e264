// The private temporary file, in $TMPDIR (or /tmp), on any POSIX system and in the
// page's memory file system alike.
#include "platform/i_system.h"
#include "platform/posix/temp_file_posix.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// A copy of the path with no destructor and no allocation, for a thread or a handler
// that ends the process while the main thread cannot release.
struct KeptPath {
    char text[PATH_MAX] = {};
    std::atomic<bool> kept{false}; // text holds a file that has not been removed yet
};
KeptPath kept_path;

void keep_path(const std::string& path)
{
    kept_path.kept.store(false);
    // A longer path cannot name a file the system made.
    if (path.size() >= sizeof kept_path.text) return;
    std::memcpy(kept_path.text, path.c_str(), path.size() + 1);
    kept_path.kept.store(true);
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
    if (fd < 0) return false;
    path = pattern;
    keep_path(path);
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool closed = close(fd) == 0;
    return written == size && closed;
}

void i_remove_file(const std::string& path)
{
    if (path.empty()) return;
    // Whoever clears the mark first removes the file; the other finds nothing to do.
    if (path == kept_path.text && !kept_path.kept.exchange(false)) return;
    unlink(path.c_str());
}

void remove_temp_file_at_once()
{
    if (kept_path.kept.exchange(false)) unlink(kept_path.text);
}

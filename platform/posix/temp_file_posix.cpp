// The private temporary file, in $TMPDIR (or /tmp), on any POSIX system and in the
// page's memory file system alike.
#include "platform/i_system.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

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
    if (!path.empty()) unlink(path.c_str());
}

// POSIX services: the hand-over by exec, the private temporary file, debug lines.
#include "platform/i_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

void i_debug_output(const char* text)
{
    std::fputs(text, stderr);
}

void i_exec_replace(const char* name)
{
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return;
    std::string path = std::string(cwd) + "/" + name;
    std::free(cwd);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    // The form the kernel itself gives an empty argument list: one empty string.
    char empty[] = "";
    char* arguments[] = {empty, nullptr};
    execve(path.c_str(), arguments, environ);
}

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

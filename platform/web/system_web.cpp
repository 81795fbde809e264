// Process services on the page: the temporary module file lives in the memory
// file system (still made exclusively, still deleted), debug lines go to the
// browser's console, and there is no program to hand over to.
#include "platform/i_system.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

EM_JS(void, web_console_debug, (const char* text), { console.debug(UTF8ToString(text)); });

} // namespace

// The page's program has no standard streams to repair.
void i_open_standard_streams() {}

void i_debug_output(const char* text)
{
    web_console_debug(text);
}

// A page cannot start a program: the end screen takes the follow-on's place.
void i_exec_replace(const char*) {}

void i_hand_over(const char*) {}

bool i_write_temp_file(const char* prefix, const uint8_t* data, size_t size, std::string& path)
{
    path.clear();
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkstemp creates the file exclusively with mode 0600, as on the desktop.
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

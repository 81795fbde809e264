// POSIX services: the standard streams, the write signals, the hand-over by exec,
// debug lines.
#include "platform/i_system.h"
#include "platform/posix/write_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int write_signals[] = {SIGPIPE, SIGXFSZ};
constexpr int write_signal_count = sizeof write_signals / sizeof write_signals[0];

} // namespace

void i_debug_output(const char* text)
{
    std::fputs(text, stderr);
}

// The system hands the bytes over as they were given, and names are those bytes.
void i_utf8_arguments(int&, char**&) {}

void i_open_standard_streams()
{
    // open() takes the lowest free descriptor: the first closed one of the three.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

void i_ignore_write_signals()
{
    for (int number : write_signals) signal(number, SIG_IGN);
}

void default_write_signals()
{
    for (int number : write_signals) signal(number, SIG_DFL);
}

void i_exec_replace(const char* name)
{
    // Relative to the working directory: its path may be longer than any path
    // the system accepts whole.
    std::string path = std::string("./") + name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    // The form the kernel itself gives an empty argument list: one empty string.
    char empty[] = "";
    char* arguments[] = {empty, nullptr};
    // An ignored signal stays ignored across exec; the follow-on gets the defaults.
    struct sigaction before[write_signal_count] = {};
    for (int i = 0; i < write_signal_count; ++i) sigaction(write_signals[i], nullptr, &before[i]);
    default_write_signals();
    execve(path.c_str(), arguments, environ);
    for (int i = 0; i < write_signal_count; ++i) sigaction(write_signals[i], &before[i], nullptr);
}

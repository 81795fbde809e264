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

// The system's reason, with what the file is where that says more: a directory or a
// pipe is refused as a file without the right to run it is, a link that leads
// nowhere as a missing file.
void say_not_started(const char* path, int error)
{
    struct stat info {};
    const bool found = stat(path, &info) == 0;
    const char* detail = "";
    if (error == EACCES && found && S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (error == EACCES && found && !S_ISREG(info.st_mode))
        detail = ", not a regular file";
    else if (error == ENOENT && !found)
        detail = ", a link to nothing";
    std::fprintf(stderr, "marivane: the next program %s cannot be started (%s%s)\n", path, std::strerror(error),
                 detail);
}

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
    // lstat: a link that leads nowhere stands here all the same, and is said to fail.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return;
    // The form the kernel itself gives an empty argument list: one empty string.
    char empty[] = "";
    char* arguments[] = {empty, nullptr};
    // An ignored signal stays ignored across exec; the follow-on gets the defaults.
    struct sigaction before[write_signal_count] = {};
    for (int i = 0; i < write_signal_count; ++i) sigaction(write_signals[i], nullptr, &before[i]);
    default_write_signals();
    execve(path.c_str(), arguments, environ);
    const int error = errno;
    for (int i = 0; i < write_signal_count; ++i) sigaction(write_signals[i], &before[i], nullptr);
    say_not_started(path.c_str(), error);
}

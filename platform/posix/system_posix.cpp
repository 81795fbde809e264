// POSIX services: the standard streams, the hand-over by exec, debug lines.
#include "platform/i_system.h"

#include <cerrno>
#include <csignal>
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

void i_open_standard_streams()
{
    // open() takes the lowest free descriptor: the first closed one of the three.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) close(opened);
    }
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
    // An ignored signal stays ignored across exec; the follow-on gets the default.
    struct sigaction pipe_action {};
    sigaction(SIGPIPE, nullptr, &pipe_action);
    signal(SIGPIPE, SIG_DFL);
    execve(path.c_str(), arguments, environ);
    sigaction(SIGPIPE, &pipe_action, nullptr);
}

// Standard error pointed at /dev/null for as long as the object lives: for the
// libraries that write their own complaints while SDL tries them in turn.
#pragma once
#include <fcntl.h>
#include <unistd.h>

struct QuietStderr {
    int saved = fcntl(2, F_DUPFD_CLOEXEC, 3);
    QuietStderr()
    {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr()
    {
        if (saved < 0) return;
        dup2(saved, 2);
        close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

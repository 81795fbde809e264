// Standard error pointed at /dev/null for as long as the object lives: for the
// libraries that write their own complaints while SDL tries them in turn.
#pragma once
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

// The same with the C runtime's descriptor calls, NUL for /dev/null.
struct QuietStderr {
    int saved = _dup(2);
    QuietStderr()
    {
        int null = _open("NUL", _O_WRONLY);
        if (saved >= 0 && null >= 0) _dup2(null, 2);
        if (null >= 0) _close(null);
    }
    ~QuietStderr()
    {
        if (saved < 0) return;
        _dup2(saved, 2);
        _close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};
#else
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
#endif

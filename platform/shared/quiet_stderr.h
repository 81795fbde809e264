// Standard error pointed at /dev/null for as long as the object lives: for the
// libraries that write their own complaints while SDL tries them in turn.
#pragma once
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

// The C runtime's descriptor calls on Windows, NUL for /dev/null.
namespace quiet_stderr_calls {
inline int save_stderr() { return _dup(2); }
inline int open_null() { return _open("NUL", _O_WRONLY); }
inline void point_stderr_at(int descriptor) { _dup2(descriptor, 2); }
inline void close_descriptor(int descriptor) { _close(descriptor); }
} // namespace quiet_stderr_calls
#else
#include <fcntl.h>
#include <unistd.h>

namespace quiet_stderr_calls {
inline int save_stderr() { return fcntl(2, F_DUPFD_CLOEXEC, 3); }
inline int open_null() { return open("/dev/null", O_WRONLY | O_CLOEXEC); }
inline void point_stderr_at(int descriptor) { dup2(descriptor, 2); }
inline void close_descriptor(int descriptor) { close(descriptor); }
} // namespace quiet_stderr_calls
#endif

struct QuietStderr {
    int saved = quiet_stderr_calls::save_stderr();
    QuietStderr()
    {
        int null = quiet_stderr_calls::open_null();
        if (saved >= 0 && null >= 0) quiet_stderr_calls::point_stderr_at(null);
        if (null >= 0) quiet_stderr_calls::close_descriptor(null);
    }
    ~QuietStderr()
    {
        if (saved < 0) return;
        quiet_stderr_calls::point_stderr_at(saved);
        quiet_stderr_calls::close_descriptor(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

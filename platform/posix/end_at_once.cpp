// Ending the process from another thread: every step is one that cannot wait on the
// main thread, on a lock it may hold, or on a reader of standard error that has stopped.
#include "platform/posix/end_at_once.h"
#include "platform/posix/temp_files_posix.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

int report_fd = -1;

} // namespace

void prepare_end_at_once()
{
    if (report_fd < 0) report_fd = fcntl(2, F_DUPFD_CLOEXEC, 3);
}

void end_at_once(const char* line)
{
    remove_temp_files_now();
    int fd = report_fd >= 0 ? report_fd : 2;
    // Writable now means room for a short line: a full pipe costs the line, not the end.
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, 0) == 1 && (out.revents & POLLOUT)) {
        ssize_t written = write(fd, line, std::strlen(line));
        (void)written;
    }
    _exit(0);
}

void wait_for_end_at_once()
{
    for (;;) pause();
}

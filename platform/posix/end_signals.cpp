// The end signals' handler does no work: it records the first signal and makes a
// pipe readable. Whoever waits includes the pipe in the wait.
#include "platform/posix/end_signals.h"
#include "platform/i_end_request.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int end_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t caught_signal = 0;
int wake_pipe[2] = {-1, -1};

void on_end_signal(int number)
{
    int saved_errno = errno;
    if (caught_signal == 0) caught_signal = number;
    char byte = 1;
    // Non-blocking: a pipe already full is readable anyway.
    ssize_t written = write(wake_pipe[1], &byte, 1);
    (void)written;
    errno = saved_errno;
}

int64_t now_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

void catch_end_signals()
{
    if (wake_pipe[0] >= 0) return;
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    for (int number : end_signals) sigaddset(&action.sa_mask, number);
    // Other threads' system calls go on; our own waits include the pipe.
    action.sa_flags = SA_RESTART;
    for (int number : end_signals) sigaction(number, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

int end_signal_caught()
{
    return caught_signal;
}

int end_signal_fd()
{
    return wake_pipe[0];
}

bool wait_for_fd_or_end(int fd, int milliseconds)
{
    int64_t deadline = now_ms() + milliseconds;
    for (;;) {
        if (caught_signal != 0) return true;
        pollfd watched[2] = {{wake_pipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
        int timeout = -1;
        if (milliseconds >= 0) {
            int64_t left = deadline - now_ms();
            if (left <= 0) return false;
            timeout = int(left);
        }
        int ready = poll(watched, 2, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return caught_signal != 0;
        if (watched[0].revents != 0) return true;
        if (watched[1].revents != 0) return false;
        if (ready == 0) return false;
    }
}

void default_signals_in_child()
{
    for (int number : end_signals) signal(number, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
}

bool i_pause_unless_ended(uint32_t milliseconds)
{
    return !wait_for_fd_or_end(-1, int(milliseconds));
}

void i_report_end(uint32_t cause)
{
    if (cause == end_display_lost) {
        std::fputs("marivane: the display went away; ending\n", stderr);
        return;
    }
    const char* name = sigabbrev_np(int(cause));
    std::fprintf(stderr, "marivane: SIG%s received; ending\n", name ? name : "?");
}

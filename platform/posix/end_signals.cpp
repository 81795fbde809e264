// The end signals' handler does no work: it latches the first end request (the
// signal's number) and makes a pipe readable. Whoever waits includes the pipe in
// the wait. A signal that reports a fault of the program removes the temporary
// files and then has its way.
#include "platform/posix/end_signals.h"
#include "platform/i_end_request.h"
#include "platform/posix/end_signal_list.h"
#include "platform/posix/fault_signals.h"
#include "platform/posix/write_signals.h"
#include "platform/shared/end_latch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

struct EndSignals {
    int wake_pipe[2] = {-1, -1};
    sigset_t set{};
};
EndSignals signals;

void on_end_signal(int number)
{
    int saved_errno = errno;
    latch_end_request(uint32_t(number));
    char byte = 1;
    // Non-blocking: a pipe already full is readable anyway.
    ssize_t written = write(signals.wake_pipe[1], &byte, 1);
    (void)written;
    errno = saved_errno;
}

template <typename Action> void for_each_end_signal(Action action)
{
    for (int number = 1; number < NSIG; ++number)
        if (sigismember(&signals.set, number) == 1) action(number);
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
    if (signals.wake_pipe[0] >= 0) return;
    if (pipe2(signals.wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) signals.wake_pipe[0] = signals.wake_pipe[1] = -1;
    fill_end_signal_set(signals.set);
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    action.sa_mask = signals.set;
    // Other threads' system calls go on; our own waits include the pipe.
    action.sa_flags = SA_RESTART;
    for_each_end_signal([&](int number) { sigaction(number, &action, nullptr); });
    catch_fault_signals();
}

int end_signal_fd()
{
    return signals.wake_pipe[0];
}

bool wait_for_fd_or_end(int fd, int milliseconds)
{
    int64_t deadline = now_ms() + milliseconds;
    for (;;) {
        if (end_request_cause() != 0) return true;
        pollfd watched[2] = {{signals.wake_pipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
        int timeout = -1;
        if (milliseconds >= 0) {
            int64_t left = deadline - now_ms();
            if (left <= 0) return false;
            timeout = int(left);
        }
        int ready = poll(watched, 2, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return end_request_cause() != 0;
        if (watched[0].revents != 0) return true;
        if (watched[1].revents != 0) return false;
        if (ready == 0) return false;
    }
}

void default_signals_in_child()
{
    for_each_end_signal([](int number) { signal(number, SIG_DFL); });
    default_fault_signals();
    default_write_signals();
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
    int number = int(cause);
    if (number > SIGRTMIN && number <= SIGRTMAX) {
        std::fprintf(stderr, "marivane: SIGRTMIN+%d received; ending\n", number - SIGRTMIN);
        return;
    }
    if (number == SIGRTMIN) {
        std::fputs("marivane: SIGRTMIN received; ending\n", stderr);
        return;
    }
    const char* name = sigabbrev_np(number);
    std::fprintf(stderr, "marivane: SIG%s received; ending\n", name ? name : "?");
}

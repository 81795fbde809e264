// POSIX stop signals, every signal that asks from outside for the end
// (end_signal_list.h), SIGINT, SIGTERM and SIGHUP among them: a handler that stores
// the number and wakes the waits through a pipe, installed with SA_RESTART so that a
// blocking write in progress (the WAV into a named pipe) goes on instead of failing.
// Waits that a signal must end (for a pipe's reader) poll on that pipe instead of
// relying on an interrupted call.
#include "platform/i_stop_signal.h"
#include "platform/posix/end_signal_list.h"
#include "platform/posix/fault_signals.h"
#include "platform/posix/stop_signal_pipe.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Without the pipe a wait looks at the noted signal this often.
constexpr int fallback_look_ms = 5;

// Any thread may take the signal; a lock-free atomic is safe in a handler.
std::atomic<int> noted_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct StopHandling {
    // Indexed by the signal's number: every end signal is a stop signal.
    struct sigaction before[NSIG] = {};
    bool caught[NSIG] = {};
    int pipe_read = -1; // made once, kept for the process
    int pipe_write = -1;
};
StopHandling stop;

extern "C" void note_signal(int number)
{
    int none = 0;
    if (!noted_signal.compare_exchange_strong(none, number)) return;
    int saved_errno = errno;
    if (stop.pipe_write >= 0) {
        ssize_t full = write(stop.pipe_write, "", 1); // only when a byte is there already
        (void)full;
    }
    errno = saved_errno;
}

// Non-blocking at both ends: the handler never waits, and a leftover byte is drained.
void make_pipe()
{
    if (stop.pipe_read >= 0) {
        char byte;
        while (read(stop.pipe_read, &byte, 1) > 0) {}
        return;
    }
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
    stop.pipe_read = ends[0];
    stop.pipe_write = ends[1];
}

int poll_pipe(int ms)
{
    if (stop.pipe_read < 0) return poll(nullptr, 0, ms < fallback_look_ms ? ms : fallback_look_ms);
    pollfd wait = {stop.pipe_read, POLLIN, 0};
    return poll(&wait, 1, ms);
}

} // namespace

void i_catch_stop_signals()
{
    noted_signal = 0;
    make_pipe();
    struct sigaction action {};
    action.sa_handler = note_signal;
    action.sa_flags = SA_RESTART;
    sigset_t stop_signals;
    fill_end_signal_set(stop_signals);
    action.sa_mask = stop_signals;
    for (int number = 1; number < NSIG; ++number) {
        stop.caught[number] = false;
        if (sigismember(&stop_signals, number) != 1) continue;
        if (sigaction(number, nullptr, &stop.before[number]) != 0) continue;
        // An ignored signal stays ignored (nohup keeps SIGHUP away on purpose).
        if (stop.before[number].sa_handler == SIG_IGN) continue;
        stop.caught[number] = sigaction(number, &action, nullptr) == 0;
    }
    // A fault still removes the temporary files (the music's module) on its way.
    catch_fault_signals();
}

int i_stop_signal()
{
    return noted_signal.load();
}

bool i_wait_stop_signal(int ms)
{
    using clock = std::chrono::steady_clock;
    clock::time_point until = clock::now() + std::chrono::milliseconds(ms);
    while (noted_signal.load() == 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
        if (left <= 0) break;
        poll_pipe(static_cast<int>(left));
    }
    return noted_signal.load() != 0;
}

int stop_signal_fd()
{
    return stop.pipe_read;
}

void i_release_stop_signals()
{
    for (int number = 1; number < NSIG; ++number)
        if (stop.caught[number]) sigaction(number, &stop.before[number], nullptr);
    for (bool& caught : stop.caught) caught = false;
}

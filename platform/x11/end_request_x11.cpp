// End requests on the SDL backend: the signals caught on POSIX and the loss of the
// display, both latched in platform/shared/end_latch. A thread of its own waits for the
// signal pipe, so that a drawing thread blocked in SDL_WaitEvent hears of a signal
// through SDL's own queue. A main thread
// blocked in the display server (one that stopped answering) hears of nothing: when
// it has not taken the request in time, the watcher ends the program itself. The same
// thread gives up on a display server that does not answer the connection.
#include "platform/shared/end_latch.h"
#include "platform/i_end_request.h"
#include "platform/i_sound.h"
#include "platform/posix/end_at_once.h"
#include "platform/posix/end_signals.h"
#include "platform/sdl/end_watch.h"
#include "platform/sdl/wake_event_sdl.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// The main thread takes a request within a frame; one that has not in this time is
// held where no request reaches it. Within the second the end is promised in.
constexpr int64_t take_limit_ms = 900;
// A loop that took it but is held while it lets go of the display (a server that stopped
// answering just then) gets this long from the signal before the end comes from here.
constexpr int64_t release_limit_ms = 2000;
constexpr int64_t opening_limit_ms = 5000;

constexpr int64_t given_up = -1; // the opening's deadline once the watcher acted on it

struct EndWatch {
    std::atomic<int64_t> opening_deadline{0}; // while the display is being opened; else 0
    int opening_pipe[2] = {-1, -1};        // tells the watcher that the opening began
    bool watcher_running = false;          // no thread could be made: the loop looks itself
};
EndWatch watch;

int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

// How long the watcher may wait for a signal: until the opening's deadline, if one runs.
int opening_timeout()
{
    int64_t deadline = watch.opening_deadline.load();
    if (deadline <= 0) return -1;
    int64_t left = deadline - now_ms();
    return left > 0 ? int(left) : 0;
}

void give_up_overdue_opening()
{
    int64_t deadline = watch.opening_deadline.load();
    if (deadline <= 0 || now_ms() < deadline) return;
    if (!watch.opening_deadline.compare_exchange_strong(deadline, given_up)) return;
    end_at_once("marivane: no display can be opened (the display server does not answer)\n");
}

void drain(int fd)
{
    char bytes[16];
    while (read(fd, bytes, sizeof bytes) > 0) {}
}

// Until an end signal (or a failed wait, which the old watcher also took for one).
void wait_for_signal()
{
    for (;;) {
        pollfd watched[2] = {{end_signal_fd(), POLLIN, 0}, {watch.opening_pipe[0], POLLIN, 0}};
        int ready = poll(watched, 2, opening_timeout());
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || watched[0].revents != 0) return;
        if (watched[1].revents != 0) drain(watch.opening_pipe[0]);
        give_up_overdue_opening();
    }
}

// Waits until the loop has taken the request or the time since the signal is up.
bool taken_by_loop_within(int64_t signal_seen, int64_t limit_ms)
{
    while (now_ms() - signal_seen < limit_ms) {
        if (end_request_taker() == EndTaker::loop) return true;
        poll(nullptr, 0, 10);
    }
    return end_request_taker() == EndTaker::loop;
}

void end_unless_taken(int64_t signal_seen)
{
    if (end_request_cause() == 0) return;
    if (taken_by_loop_within(signal_seen, take_limit_ms)) {
        // The program normally ends long before this; past it, the release is held.
        int64_t left = release_limit_ms - (now_ms() - signal_seen);
        if (left > 0) poll(nullptr, 0, int(left));
        end_at_once("marivane: the display does not answer; ending\n");
    }
    uint32_t cause = take_end_request(EndTaker::at_once);
    if (cause == 0) return;
    char line[96];
    if (cause == end_display_lost) {
        std::snprintf(line, sizeof line, "marivane: the display went away and does not answer; ending\n");
    } else {
        const char* name = sigabbrev_np(int(cause));
        std::snprintf(line, sizeof line, "marivane: SIG%s received; the display does not answer, ending\n",
                      name ? name : "?");
    }
    end_at_once(line);
}

void watch_end_signals()
{
    wait_for_signal();
    int64_t seen = now_ms();
    wake_event_loop();
    end_unless_taken(seen);
}

// Whatever calls exit(), the player thread is ended and joined first: functions
// registered later run before the destructors of the statics it waits on.
void stop_player_at_exit()
{
    i_sound_stop_background_play();
}

} // namespace

void i_catch_end_requests()
{
    catch_end_signals();
    prepare_end_at_once();
    // SDL would add its own handlers for two of the signals, which only queue a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::atexit(stop_player_at_exit);
    register_wake_event();
    if (pipe2(watch.opening_pipe, O_CLOEXEC | O_NONBLOCK) != 0) watch.opening_pipe[0] = watch.opening_pipe[1] = -1;
    if (end_signal_fd() < 0) return;
    try {
        std::thread(watch_end_signals).detach();
        watch.watcher_running = true;
    } catch (const std::system_error&) {
        // Too few processes for a thread: the message loop looks for the signal
        // itself, in waits with a time limit.
    }
}

bool end_watcher_running()
{
    return watch.watcher_running;
}

uint32_t take_end_request_for_loop()
{
    uint32_t cause = take_end_request(EndTaker::loop);
    // Too late: the watcher is ending the program with the line that says so.
    if (end_request_taker() == EndTaker::at_once) wait_for_end_at_once();
    return cause;
}

uint32_t i_end_requested()
{
    uint32_t cause = end_request_cause();
    if (cause != 0) take_end_request_for_loop();
    return cause;
}

void display_opening_begins()
{
    watch.opening_deadline.store(now_ms() + opening_limit_ms);
    char byte = 1;
    ssize_t written = write(watch.opening_pipe[1], &byte, 1);
    (void)written;
}

void display_opening_ends()
{
    // Too late: the watcher is ending the program with the line that says so.
    if (watch.opening_deadline.exchange(0) == given_up) wait_for_end_at_once();
}

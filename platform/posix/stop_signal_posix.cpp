// POSIX stop signals: a handler that stores the number and nothing else, installed
// with SA_RESTART so that a write in progress on a pipe goes on instead of failing.
#include "platform/i_stop_signal.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int stop_signal_count = sizeof stop_signals / sizeof stop_signals[0];

// Any thread may take the signal; a lock-free atomic is safe in a handler.
std::atomic<int> noted_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct SavedHandlers {
    struct sigaction before[stop_signal_count] = {};
    bool caught[stop_signal_count] = {};
};
SavedHandlers saved;

extern "C" void note_signal(int number)
{
    int none = 0;
    noted_signal.compare_exchange_strong(none, number);
}

} // namespace

void i_catch_stop_signals()
{
    noted_signal = 0;
    struct sigaction action {};
    action.sa_handler = note_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < stop_signal_count; ++i) {
        saved.caught[i] = false;
        if (sigaction(stop_signals[i], nullptr, &saved.before[i]) != 0) continue;
        // An ignored signal stays ignored (nohup keeps SIGHUP away on purpose).
        if (saved.before[i].sa_handler == SIG_IGN) continue;
        saved.caught[i] = sigaction(stop_signals[i], &action, nullptr) == 0;
    }
}

int i_stop_signal()
{
    return noted_signal.load();
}

void i_release_stop_signals()
{
    for (int i = 0; i < stop_signal_count; ++i)
        if (saved.caught[i]) sigaction(stop_signals[i], &saved.before[i], nullptr);
    for (bool& caught : saved.caught) caught = false;
}

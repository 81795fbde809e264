// End requests on the SDL backend: the signals caught on POSIX and the loss of the
// display. A thread of its own waits for the signal pipe, so that a drawing thread
// blocked in SDL_WaitEvent hears of a signal through SDL's own queue.
#include "platform/i_end_request.h"
#include "platform/i_sound.h"
#include "platform/posix/end_signals.h"
#include "platform/sdl/display_loss_sdl.h"
#include "platform/sdl/end_request_sdl.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <system_error>
#include <thread>

namespace {

uint32_t first_cause = 0;
bool watcher_running = false;

void wait_for_end_signal()
{
    pollfd watched{end_signal_fd(), POLLIN, 0};
    while (poll(&watched, 1, -1) < 0 && errno == EINTR) {}
    wake_event_loop();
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
    // SDL would add its own handlers for two of the signals, which only queue a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::atexit(stop_player_at_exit);
    register_wake_event();
    if (end_signal_fd() < 0) return;
    try {
        std::thread(wait_for_end_signal).detach();
        watcher_running = true;
    } catch (const std::system_error&) {
        // Too few processes for a thread: the message loop looks for the signal
        // itself, in waits with a time limit.
    }
}

bool end_watcher_running()
{
    return watcher_running;
}

uint32_t i_end_requested()
{
    if (first_cause != 0) return first_cause;
    if (int number = end_signal_caught()) first_cause = uint32_t(number);
    else if (display_lost()) first_cause = end_display_lost;
    return first_cause;
}

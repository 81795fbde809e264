// The failure message box, shown by a child process in a process group of its own.
// SDL's box waits in a loop no signal ends, and on X it forks a process of its own
// for the box; the group lets an end request take every process of the box down at
// once, and each of them dies with its parent, even when that is killed.
#include "platform/i_window.h"
#include "platform/posix/end_signals.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/sdl_state.h"
#include "platform/shared/end_latch.h"
#include "platform/x11/box_colours_x11.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void die_with_parent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

[[noreturn]] void show_in_child(pid_t parent, int display_watch, const char* caption, const char* text)
{
    if (display_watch >= 0) close(display_watch);
    setpgid(0, 0);
    die_with_parent();
    if (getppid() != parent) _exit(1);
    pthread_atfork(nullptr, nullptr, die_with_parent);
    default_signals_in_child();
    // SDL's simple box, with colours the screen shows as meant.
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, caption, text, 1, &ok, box_colour_scheme()};
    int pressed = -1;
    int shown = SDL_ShowMessageBox(&box, &pressed);
    _exit(shown == 0 ? 0 : 1);
}

// Until the box's processes have ended, an end signal came or the display went away.
// True when the box ended by itself.
bool wait_for_box(int box_open, int display_watch)
{
    for (;;) {
        if (end_request_cause() != 0) return false;
        pollfd watched[3] = {{end_signal_fd(), POLLIN, 0}, {display_watch, POLLIN, 0}, {box_open, POLLIN, 0}};
        int ready = poll(watched, 3, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return true;
        if (watched[1].revents != 0) check_display_watch();
        if (watched[2].revents == 0) continue;
        // A box that ended with the display must not count as closed by the user.
        check_display_watch();
        return !display_lost();
    }
}

// A box whose process failed may have met a display server that is going away and
// closed the box's connection before the watch's: the watch gets a moment to tell.
void await_display_loss(int display_watch, int milliseconds)
{
    if (display_watch < 0) return;
    pollfd watched{display_watch, POLLIN, 0};
    while (!display_lost() && poll(&watched, 1, milliseconds) > 0) {
        check_display_watch();
        if (watched.revents & (POLLHUP | POLLERR)) break;
    }
}

// True when the box was shown (and closed), or an end request took it down.
bool show_box(const char* caption, const char* text)
{
    // The write end stays open in the box's processes only: it hangs up when they end.
    int box_open[2];
    if (pipe2(box_open, O_CLOEXEC) != 0) return false;
    int display_watch = open_display_watch();
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        close(box_open[0]);
        show_in_child(parent, display_watch, caption, text);
    }
    close(box_open[1]);
    if (child < 0) {
        close(box_open[0]);
        close_display_watch();
        return false;
    }
    setpgid(child, child); // also here, so that the group exists before any kill
    bool ended = !wait_for_box(box_open[0], display_watch);
    close(box_open[0]);
    if (ended) kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    const bool closed_by_user = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ended && !closed_by_user) await_display_loss(display_watch, 500);
    close_display_watch();
    return ended || display_lost() || closed_by_user;
}

} // namespace

void i_message_box(const char* caption, const char* text)
{
    // The window goes first: it stays on top of everything and would hide the box,
    // and the box's process must share no display connection with this one.
    i_destroy_window();
    if (!show_box(caption, text)) std::fprintf(stderr, "%s: %s\n", caption, text);
}

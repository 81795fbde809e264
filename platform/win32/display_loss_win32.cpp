// The display on Windows belongs to the system itself: there is no server whose
// connection could be lost, so only a loss noted from outside counts.
#include "platform/sdl/display_loss.h"
#include "platform/i_end_request.h"
#include "platform/shared/end_latch.h"

#include <atomic>

namespace {

std::atomic<bool> lost{false};

} // namespace

void watch_display_loss() {}

void forget_display() {}

bool display_lost()
{
    return lost.load();
}

int open_display_watch()
{
    return -1;
}

void check_display_watch() {}

void close_display_watch() {}

void note_display_lost()
{
    lost = true;
    latch_end_request(end_display_lost);
}

bool quit_means_display_lost()
{
    return false;
}

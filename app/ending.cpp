#include "app/ending.h"
#include "app/window.h"
#include "display/display.h"
#include "music/music.h"
#include "platform/i_end_request.h"
#include "platform/i_system.h"

bool end_reported = false;

bool end_was_requested()
{
    uint32_t cause = i_end_requested();
    if (cause == 0) return false;
    // A screensaver daemon ends its program whenever the user comes back: no news.
    if (!end_reported && !in_given_window) i_report_end(cause);
    end_reported = true;
    return true;
}

void release_all()
{
    release_display();
    music_shutdown();
}

void hand_over()
{
    if (end_was_requested()) return;
    i_hand_over(follow_on_name);
}


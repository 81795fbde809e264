#include "app/ending.h"
#include "app/window.h"
#include "app/saver.h"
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
    // A screensaver gives the desktop back, to nothing else.
    if (end_was_requested() || saver.role != SaverRole::none) return;
    i_hand_over(follow_on_name);
}


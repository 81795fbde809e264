#include "app/ending.h"
#include "display/display.h"
#include "music/music.h"
#include "platform/i_end_request.h"
#include "platform/i_system.h"

uint32_t end_request = 0;

void note_end_request(uint32_t cause)
{
    if (end_request != 0 || cause == 0) return;
    end_request = cause;
    i_report_end(cause);
}

bool end_was_requested()
{
    note_end_request(i_end_requested());
    return end_request != 0;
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


// The whole intro on the headless backend at 60 frames a second from `start_time`,
// with a left click before frame `press_frame` (the farewell follows and ends the
// run), every presented frame handed to `hook`.
#pragma once
#include "app/intro.h"
#include "platform/headless/headless.h"

inline void run_whole_intro(int64_t start_time, uint32_t press_frame, PresentHook hook)
{
    headless_reset();
    headless.quiet = true;
    headless.rate = {60, 1};
    headless.start_time = start_time;
    headless.present_hook = hook;
    headless_post_after(press_frame - 1, {msg_lbutton_down, 0});
    run_intro();
    headless.present_hook = nullptr;
}

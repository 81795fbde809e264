// The intro as a web page: the page calls main after the click that started the
// sound; at the end the end screen stands where the desktop hands over.
#include "app/intro.h"
#include "app/frame_rate_parse.h"
#include "app/page_screens.h"
#include "platform/web/test_clock.h"

#include <emscripten.h>

namespace {

EM_JS(void, web_intro_ended, (), {
    const ended = Module['marivaneEnded'];
    if (ended) ended();
});

} // namespace

extern "C" {

// Called by the page before the intro starts, when its address asks for test mode:
// the rate's text as the address has it, read by the capture tool's rule. 0 when
// that refuses it (the clock is then left as it was).
EMSCRIPTEN_KEEPALIVE int web_set_test_clock(double start_time, const char* fps_text)
{
    FrameRate rate;
    if (!parse_frame_rate(fps_text, rate)) return 0;
    web_start_test_clock(static_cast<int64_t>(start_time), rate);
    return 1;
}

} // extern "C"

int main()
{
    run_intro();
    draw_web_screen(WebScreen::end);
    web_intro_ended();
    return 0;
}

// The intro as a web page: the page calls main after the click that started the
// sound; at the end the end screen stands where the desktop hands over.
#include "app/intro.h"
#include "app/page_screens.h"

#include <emscripten.h>

namespace {

EM_JS(void, web_intro_ended, (), {
    const ended = Module['marivaneEnded'];
    if (ended) ended();
});

} // namespace

int main()
{
    run_intro();
    draw_web_screen(WebScreen::end);
    web_intro_ended();
    return 0;
}

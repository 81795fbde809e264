#include "app/saver_start.h"
#include "app/intro.h"
#include "app/saver.h"
#include "music/music.h"

namespace {

constexpr const char* nothing_to_set = "This screensaver has nothing to set: it shows the intro, silently, "
                                       "until a key, a click or a move of the mouse.";

} // namespace

int run_saver(const SaverStart& start)
{
    switch (start.request) {
    case SaverRequest::full_screen:
        saver.role = SaverRole::full_screen;
        i_report_all_input();
        break;
    case SaverRequest::preview:
        saver.role = SaverRole::preview;
        i_set_window_host(start.host);
        break;
    case SaverRequest::settings:
    case SaverRequest::none:
        i_saver_notice(window_title, nothing_to_set);
        return 0;
    }
    music_muted = true;
    return run_intro();
}

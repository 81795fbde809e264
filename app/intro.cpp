#include "app/intro.h"
#include "app/frame.h"
#include "app/ending.h"
#include "app/window.h"
#include "display/display.h"
#include "display/palette.h"
#include "display/icon.h"
#include "display/images.h"
#include "effects/bubbles.h"
#include "effects/fish.h"
#include "effects/moire.h"
#include "effects/scroller.h"
#include "effects/waves.h"
#include "effects/writer.h"
#include "music/music.h"
#include "platform/i_end_request.h"
#include "platform/i_random.h"
#include "platform/i_system.h"
#include "platform/i_timer.h"

#include <cstdio>

namespace {

bool open_window()
{
    IconPixels icon;
    bool has_icon = load_window_icon(&icon);
    if (!i_create_window(window_title, has_icon ? &icon : nullptr)) return false;
    main_window = true;
    return true;
}

} // namespace

void image_reloaded_in_scene(Surface* surface)
{
    if (surface == display.ring_surface) prepare_rings();
}

int32_t init_intro()
{
    image_reloaded = image_reloaded_in_scene;
    i_catch_end_requests();
    build_spiral();
    write_module_file();
    if (end_was_requested()) {
        release_all();
        return 1;
    }
    if (!open_window()) {
        // Nothing to show and no message, but the temporary module file must not stay.
        release_all();
        return 1;
    }
    i_show_window();
    if (DisplaySetup setup = create_display(); setup.message)
        return report_startup_failure(setup.code, setup.message);
    int32_t palette_code = create_display_palette();
    if (const char* failure = load_scene_images()) return report_startup_failure(palette_code, failure);
    set_colour_keys();
    IntroPhase = Opening;
    build_wave_tables();
    clear_writer();
    clear_scroller();
    i_srand(static_cast<uint32_t>(i_time_seconds()));
    init_bubbles();
    init_fish();
    prepare_rings();
    music_startup();
    return 0;
}

int32_t report_startup_failure(int32_t code, const char* message)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s", message);
    release_all();
    // Nobody would see a box behind a screensaver's window, nor could close it.
    if (in_given_window)
        std::fprintf(stderr, "marivane: %s\n", text);
    else
        i_message_box(window_title, text);
    // Closed as the system closes it: destroyed, then the destroy message's hand-over.
    dispatch_message({msg_close, 0});
    return code;
}

int run_intro()
{
    if (init_intro() != 0) return 0;
    run_message_loop();
    return 0;
}

#include "app/window.h"
#include "app/ending.h"
#include "app/frame.h"
#include "app/screenshot.h"
#include "app/saver.h"

bool main_window = false;
bool app_active = false;
bool in_given_window = false;

namespace {

// Escape and the left button: the farewell in the show, an immediate close in the opening.
void on_press()
{
    if (in_given_window) return;
    if (IntroPhase == Show || IntroPhase == Farewell)
        IntroPhase = Farewell;
    else
        post_close_request();
}

// What the system does with a message the program leaves alone.
int32_t default_handling(const Message& message)
{
    if (message.id == msg_close) destroy_main_window();
    return 0;
}

int32_t on_key(const Message& message)
{
    switch (message.wparam) {
    case key_escape: on_press(); return 0;
    case key_switch_window_mode: i_switch_window_mode(); return 0;
    case key_screenshot: save_screenshot(); return 0;
    default: return default_handling(message);
    }
}

} // namespace

int32_t window_procedure(const Message& message)
{
    if (saver_handles(message)) return 0;
    switch (message.id) {
    case msg_destroy:
        release_all();
        if (!in_given_window) hand_over();
        i_post_message({msg_quit, 0});
        return 0;
    case msg_activate_app:
        app_active = message.wparam == 1 || message.wparam == 2;
        return 0;
    case msg_set_cursor:
        i_hide_cursor();
        return 1;
    case msg_key_down:
        return on_key(message);
    case msg_lbutton_down:
        on_press();
        return 0;
    case msg_end_request:
        // In any phase at once, and without the hand-over.
        end_was_requested();
        destroy_main_window();
        return 0;
    default:
        return default_handling(message);
    }
}

void destroy_main_window()
{
    if (!main_window) return;
    i_destroy_window();
    main_window = false;
}

void dispatch_message(const Message& message)
{
    bool had_window = main_window;
    window_procedure(message);
    if (had_window && !main_window) window_procedure({msg_destroy, 0});
}

void post_close_request()
{
    i_post_message({msg_close, 0});
}

int32_t run_message_loop()
{
    for (;;) {
        Message message;
        if (i_peek_message(&message)) {
            message = i_get_message();
            if (message.id == msg_quit) return static_cast<int32_t>(message.wparam);
            dispatch_message(message);
        } else if (app_active) {
            render_frame();
        } else {
            i_wait_message();
        }
    }
}

#include "app/saver.h"
#include "app/window.h"

SaverState saver;

namespace {

// False while the pointer stays within the slack of where it was first seen.
bool pointer_moved_away(uint32_t position)
{
    const int32_t x = pointer_x(position), y = pointer_y(position);
    if (!saver.pointer_seen) {
        saver.pointer_seen = true;
        saver.pointer_x = x;
        saver.pointer_y = y;
        return false;
    }
    const int32_t dx = x - saver.pointer_x, dy = y - saver.pointer_y;
    return dx > saver_pointer_slack || -dx > saver_pointer_slack || dy > saver_pointer_slack ||
           -dy > saver_pointer_slack;
}

// The user is back: the desktop at once, with no farewell to sit through.
bool end_now()
{
    destroy_main_window();
    return true;
}

bool full_screen_handles(const Message& message)
{
    switch (message.id) {
    case msg_key_down:
    case msg_lbutton_down:
    case msg_button_down: return end_now();
    case msg_pointer_move: return pointer_moved_away(message.wparam) ? end_now() : true;
    default: return false;
    }
}

// A picture in another program's window: its focus is that window's affair, and
// the input there is not ours.
bool preview_handles(const Message& message)
{
    switch (message.id) {
    case msg_activate_app: app_active = true; return true;
    case msg_key_down:
    case msg_lbutton_down:
    case msg_button_down:
    case msg_pointer_move: return true;
    default: return false;
    }
}

} // namespace

bool saver_handles(const Message& message)
{
    switch (saver.role) {
    case SaverRole::full_screen: return full_screen_handles(message);
    case SaverRole::preview: return preview_handles(message);
    case SaverRole::none: break;
    }
    return false;
}

// The program's one window and its message queue.
#pragma once
#include <cstdint>

enum MessageId : uint32_t {
    msg_activate_app = 0, // wparam 1: gained, 0: lost
    msg_set_cursor,
    msg_key_down,         // wparam: the key (27 = Escape)
    msg_lbutton_down,
    msg_close,
    msg_destroy,
    msg_quit,             // wparam: the exit code
    msg_end_request,      // from outside: wparam as i_end_requested() gives it
    msg_pointer_move,     // after i_report_all_input: wparam as pointer_position packs it
    msg_button_down,      // after i_report_all_input: a mouse button other than the left
};

struct Message {
    MessageId id;
    uint32_t wparam;
};

constexpr uint32_t key_escape = 27;
// Keys the port names by what they do, past every key code a port passes on as it is.
constexpr uint32_t key_switch_window_mode = 0x80000001; // Alt+Enter or F11
constexpr uint32_t key_screenshot = 0x80000002;         // F12

// The pointer's place in the window's pixels, each coordinate in 16 bits (two's
// complement: the pointer may stand left of or above the window).
constexpr uint32_t pointer_position(int32_t x, int32_t y)
{
    return (static_cast<uint32_t>(x) & 0xffff) | (static_cast<uint32_t>(y) & 0xffff) << 16;
}
constexpr int32_t pointer_x(uint32_t wparam)
{
    return static_cast<int16_t>(wparam & 0xffff);
}
constexpr int32_t pointer_y(uint32_t wparam)
{
    return static_cast<int16_t>(wparam >> 16);
}

// A 32x32 picture of 32-bit ARGB pixels, top row first.
struct IconPixels {
    uint32_t argb[32 * 32];
};

enum WindowMode : int32_t {
    window_full_screen = 0, // borderless, over the whole screen, on top
    window_framed = 1,      // an ordinary resizable window, the picture a whole multiple of 640x480
    window_given = 2,       // a window another program made (a screensaver daemon's), at whatever size it has
    window_inside = 3,      // inside another program's window, see i_set_window_host
};

// How the next window shows the picture; full screen unless asked otherwise.
void i_set_window_mode(WindowMode mode);
// Full screen to framed or back, in place: the window, its picture and the frames go on.
void i_switch_window_mode();

// One monitor of the desktop, as the window system places it.
struct DisplayBounds {
    int x, y, width, height;
    char name[64];
};
constexpr int max_displays = 16;
// The desktop's monitors in the window system's order, up to `capacity`: their count,
// or -1 when no display can be opened (one line on standard error says why).
int i_read_displays(DisplayBounds* out, int capacity);
// The monitor the next window opens on (0-based, as i_read_displays counts them), or
// -1, the default: the one the pointer is on.
void i_set_display(int index);
// For window_given: the window to draw into, by the system's number for it; 0 is the
// screen's root window. Null when it can be drawn into, else why not, in a few words.
const char* i_give_window(uint64_t id);
// The window a screensaver daemon hands the program it starts (its environment's
// XSCREENSAVER_WINDOW), as written there; null when there is none.
const char* i_daemon_window();
// No mouse pointer over it (but inside another window); see WindowMode. False when
// it cannot be made.
bool i_create_window(const char* title, const IconPixels* icon);
void i_show_window();
void i_destroy_window();
void i_hide_cursor();
// The next window fills the system's window `host` (a screensaver's preview, given by
// its handle) with the picture, its shape kept; when that window goes, msg_close.
void i_set_window_host(uintptr_t host);
// From now on every key, every mouse button and each move of the pointer is reported
// (msg_pointer_move with the pointer's place, the first at once when the window shows):
// a screensaver ends on them.
void i_report_all_input();

// True when a message waits; copies it without removing it.
bool i_peek_message(Message* out);
// Removes and returns the next message, waiting for one if needed.
Message i_get_message();
// Blocks until a message waits.
void i_wait_message();
void i_post_message(Message message);

// A modal box with one OK button; standard error when no box can be shown.
void i_message_box(const char* caption, const char* text);

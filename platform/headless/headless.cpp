// The headless backend: window, messages, presentation and clocks without a display.
#include "platform/headless/headless.h"
#include "platform/headless/headless_device.h"
#include "platform/i_system.h"
#include "platform/i_timer.h"
#include "platform/i_video.h"
#include "platform/shared/end_latch.h"
#include "platform/shared/message_queue.h"

#include <cstdio>
#include <unistd.h>

HeadlessState headless;

namespace {

MessageQueue queue;

struct ScriptedMessage {
    uint32_t after_presents;
    Message message;
};
constexpr uint32_t script_size = 256;
ScriptedMessage script[script_size];
uint32_t script_length = 0;

void push(Message message)
{
    queue_push(queue, message);
}

// A scripted end request stands for one from outside: latched as a real backend
// latches it before its message goes out.
void deliver(Message message)
{
    if (message.id == msg_end_request) latch_end_request(message.wparam);
    push(message);
}

// Moves every scripted message that is due into the queue, in script order.
void deliver_due(bool force_next)
{
    uint32_t kept = 0;
    bool forced = false;
    for (uint32_t i = 0; i < script_length; ++i) {
        bool due = script[i].after_presents <= headless.presents;
        if (!due && force_next && !forced) {
            due = true;
            forced = true;
        }
        if (due)
            deliver(script[i].message);
        else
            script[kept++] = script[i];
    }
    script_length = kept;
}

} // namespace

void headless_reset()
{
    headless = HeadlessState{};
    queue = MessageQueue{};
    script_length = 0;
    headless_device_reset();
    clear_end_request();
}

void headless_post_after(uint32_t after_presents, Message message)
{
    if (script_length == script_size) return;
    // Kept sorted by frame; equal frames keep the order they were posted in.
    uint32_t at = script_length;
    while (at > 0 && script[at - 1].after_presents > after_presents) {
        script[at] = script[at - 1];
        --at;
    }
    script[at] = {after_presents, message};
    ++script_length;
}

uint64_t headless_elapsed_ms()
{
    return headless.slept_ms + headless_device_added_ms() + frame_time(headless.presents, 1000, headless.rate);
}

void i_set_window_mode(WindowMode mode)
{
    headless.window_mode = mode;
}

void i_switch_window_mode()
{
    headless.window_mode = headless.window_mode == window_framed ? window_full_screen : window_framed;
}

// One virtual monitor of the frame's size.
int i_read_displays(DisplayBounds* out, int capacity)
{
    if (capacity > 0) out[0] = {0, 0, 640, 480, "headless"};
    return 1;
}

void i_set_display(int index)
{
    headless.display_index = index;
}

const char* i_give_window(uint64_t id)
{
    if (!headless_device_finds_window(id)) return "no such window";
    headless.given_window = id;
    return nullptr;
}

const char* i_daemon_window()
{
    return headless_device_daemon_window();
}

void i_set_window_host(uintptr_t)
{
    headless.window_mode = window_inside;
}

// The tests post the input they mean.
void i_report_all_input() {}

bool i_create_window(const char*, const IconPixels*)
{
    headless_device_note_window();
    if (!headless_device_makes_window()) return false;
    headless.window_exists = true;
    return true;
}

void i_show_window()
{
    headless.window_shown = true;
    push({msg_activate_app, 1});
}

void i_destroy_window()
{
    headless.window_exists = false;
    headless.window_shown = false;
}

void i_hide_cursor() {}

bool i_peek_message(Message* out)
{
    deliver_due(false);
    if (queue.length == 0) return false;
    *out = queue_front(queue);
    return true;
}

void i_wait_message()
{
    deliver_due(false);
    if (queue.length > 0) return;
    // Nothing is drawn while waiting, so no frame would ever make the next scripted
    // message due: time passes and it arrives. With an empty script the run is over.
    deliver_due(true);
    if (queue.length == 0) push({msg_close, 0});
}

Message i_get_message()
{
    if (queue.length == 0) i_wait_message();
    return queue_pop(queue);
}

void i_post_message(Message message)
{
    push(message);
}

void i_message_box(const char* caption, const char* text)
{
    headless_device_note_box(text);
    if (!headless.quiet) std::fprintf(stderr, "%s: %s: %s\n", i_program_name(), caption, text);
}

DrawResult i_video_step(VideoStep step)
{
    return headless_device_step(step);
}

DrawResult i_video_present(const Surface& shown, const Palette& palette)
{
    ++headless.presents;
    if (headless.present_hook) headless.present_hook(headless.presents, shown, palette, headless.present_user);
    return draw_ok;
}

void i_video_release() {}

uint32_t i_tick_count()
{
    uint64_t ms = static_cast<uint64_t>(headless.start_time) * 1000 + headless_elapsed_ms() + headless_device_counter_shift();
    return static_cast<uint32_t>(ms);
}

int64_t i_time_seconds()
{
    return headless.start_time + static_cast<int64_t>(headless_elapsed_ms() / 1000);
}

void i_sleep_ms(uint32_t milliseconds)
{
    headless.slept_ms += milliseconds;
}

void i_hand_over(const char* name)
{
    // On standard error: standard output may be carrying a video stream.
    if (access(name, F_OK) == 0) std::fprintf(stderr, "%s: would start the follow-on program ./%s\n", i_program_name(), name);
}

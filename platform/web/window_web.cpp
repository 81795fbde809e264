// The window and its messages on the page: the canvas is the window, and the
// browser's events (keys, the left button or a touch, the page hidden or losing
// the focus) become the intro's messages. Waiting for a message hands the page back to the
// browser until an event comes.
#include "platform/i_window.h"
#include "platform/shared/message_queue.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace {

constexpr const char* canvas_target = "#canvas";

MessageQueue queue;
bool page_visible = true;
// The click that started the intro gave the page the focus.
bool page_focused = true;
bool page_active = false;

// Resolves the wait of i_wait_message, if one is pending; the intro goes on once
// the event handler has returned.
EM_JS(void, web_wake_waiter, (), {
    const wake = Module['marivaneWake'];
    Module['marivaneWake'] = null;
    if (wake) wake();
});

EM_ASYNC_JS(void, web_wait_for_event, (), {
    await new Promise(resolve => { Module['marivaneWake'] = resolve; });
});

EM_JS(int, web_page_visible, (), { return document.visibilityState !== 'hidden'; });

EM_JS(void, web_set_cursor_hidden, (), {
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = 'none';
});

EM_JS(int, web_has_canvas, (), { return document.getElementById('canvas') ? 1 : 0; });

EM_JS(void, web_show_message_box, (const char* caption, const char* text), {
    const show = Module['marivaneMessageBox'];
    if (show) show(UTF8ToString(caption), UTF8ToString(text));
});

void push(Message message)
{
    queue_push(queue, message);
    web_wake_waiter();
}

// Hidden or without the focus, the page is an inactive application.
void update_activity()
{
    bool active = page_visible && page_focused;
    if (active == page_active) return;
    page_active = active;
    push({msg_activate_app, active ? 1u : 0u});
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*)
{
    bool escape = std::strcmp(event->key, "Escape") == 0 || event->keyCode == key_escape;
    push({msg_key_down, escape ? key_escape : static_cast<uint32_t>(event->keyCode)});
    // Only Escape is the intro's; every other key keeps its meaning in the browser.
    return escape ? EM_TRUE : EM_FALSE;
}

EM_BOOL on_mouse_down(int, const EmscriptenMouseEvent* event, void*)
{
    if (event->button == 0) push({msg_lbutton_down, 0});
    return EM_TRUE;
}

// A touch is the left button; taken here, it makes no mouse events, scroll or zoom.
EM_BOOL on_touch_start(int, const EmscriptenTouchEvent*, void*)
{
    push({msg_lbutton_down, 0});
    return EM_TRUE;
}

EM_BOOL on_mouse_enter(int, const EmscriptenMouseEvent*, void*)
{
    push({msg_set_cursor, 0});
    return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    page_visible = !event->hidden;
    update_activity();
    return EM_FALSE;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void*)
{
    page_focused = type == EMSCRIPTEN_EVENT_FOCUS;
    update_activity();
    return EM_FALSE;
}

void listen()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_key_down);
    emscripten_set_mousedown_callback(canvas_target, nullptr, EM_TRUE, on_mouse_down);
    emscripten_set_touchstart_callback(canvas_target, nullptr, EM_TRUE, on_touch_start);
    emscripten_set_mouseenter_callback(canvas_target, nullptr, EM_TRUE, on_mouse_enter);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_visibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_focus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_focus);
}

} // namespace

// The canvas always fills the browser's window, whatever was asked.
void i_set_window_mode(WindowMode) {}
// The page's canvas is where the page puts it: no monitors to choose, no mode to switch.
void i_switch_window_mode() {}
int i_read_displays(DisplayBounds*, int)
{
    return 0;
}
void i_set_display(int) {}

const char* i_give_window(uint64_t)
{
    return "a page draws only into its canvas";
}

const char* i_daemon_window()
{
    return nullptr;
}

bool i_create_window(const char*, const IconPixels*)
{
    if (!web_has_canvas()) return false;
    page_visible = web_page_visible() != 0;
    listen();
    web_set_cursor_hidden();
    return true;
}

void i_show_window()
{
    page_active = false;
    update_activity();
}

void i_destroy_window()
{
    // The page stays; only the intro stops listening to it.
    emscripten_html5_remove_all_event_listeners();
    page_active = false;
}

void i_hide_cursor()
{
    web_set_cursor_hidden();
}

bool i_peek_message(Message* out)
{
    if (queue.length == 0) return false;
    *out = queue_front(queue);
    return true;
}

void i_wait_message()
{
    while (queue.length == 0) web_wait_for_event();
}

Message i_get_message()
{
    i_wait_message();
    return queue_pop(queue);
}

void i_post_message(Message message)
{
    push(message);
}

void i_message_box(const char* caption, const char* text)
{
    web_show_message_box(caption, text);
}

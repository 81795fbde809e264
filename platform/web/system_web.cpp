// Process services on the page: debug lines go to the browser's console, and there
// is no program to hand over to. The temporary module file is the POSIX one, in the
// memory file system (still made exclusively, still deleted).
#include "platform/i_system.h"

#include <emscripten.h>

namespace {

EM_JS(void, web_console_debug, (const char* text), { console.debug(UTF8ToString(text)); });

} // namespace

// The page's program has no standard streams to repair.
void i_open_standard_streams() {}
// Nor signals.
void i_ignore_write_signals() {}

void i_debug_output(const char* text)
{
    web_console_debug(text);
}

// A page cannot start a program: the end screen takes the follow-on's place.
void i_exec_replace(const char*) {}

void i_hand_over(const char*) {}

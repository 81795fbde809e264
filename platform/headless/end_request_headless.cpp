// End requests on the headless backend: none come from the system (a scripted
// msg_end_request stands for one in the message loop), and a test may set one for
// the waits outside it. The pause passes in virtual time.
#include "platform/headless/headless.h"
#include "platform/headless/headless_end.h"
#include "platform/i_end_request.h"
#include "platform/i_timer.h"

#include <cstdio>

namespace {

uint32_t requested = 0;

} // namespace

void headless_request_end(uint32_t cause)
{
    requested = cause;
}

void i_catch_end_requests() {}

uint32_t i_end_requested()
{
    return requested;
}

bool i_pause_unless_ended(uint32_t milliseconds)
{
    if (requested != 0) return false;
    i_sleep_ms(milliseconds);
    return true;
}

void i_report_end(uint32_t cause)
{
    if (!headless.quiet) std::fprintf(stderr, "end requested (%u)\n", cause);
}

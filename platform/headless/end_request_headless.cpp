// End requests on the headless backend: none come from the system. A scripted
// msg_end_request stands for one in the message loop, and a test may latch one for
// the waits outside it. The pause passes in virtual time.
#include "platform/shared/end_latch.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_end.h"
#include "platform/i_end_request.h"
#include "platform/i_timer.h"

#include <cstdio>

void headless_request_end(uint32_t cause)
{
    if (cause == 0) clear_end_request();
    latch_end_request(cause);
}

void i_catch_end_requests() {}

uint32_t i_end_requested()
{
    return end_request_cause();
}

bool i_pause_unless_ended(uint32_t milliseconds)
{
    if (end_request_cause() != 0) return false;
    i_sleep_ms(milliseconds);
    return true;
}

void i_report_end(uint32_t cause)
{
    if (!headless.quiet) std::fprintf(stderr, "end requested (%u)\n", cause);
}

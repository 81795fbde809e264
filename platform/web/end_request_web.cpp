// End requests on the page: a page gets no signals and loses no display; closing
// the tab ends everything with it, so nothing ever latches one. The start-up pause
// passes on the page's clocks.
#include "platform/shared/end_latch.h"
#include "platform/i_end_request.h"
#include "platform/i_timer.h"

void i_catch_end_requests() {}

uint32_t i_end_requested()
{
    return end_request_cause();
}

bool i_pause_unless_ended(uint32_t milliseconds)
{
    i_sleep_ms(milliseconds);
    return true;
}

void i_report_end(uint32_t) {}

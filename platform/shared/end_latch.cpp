// One word each for the cause and the taker: lock-free atomics are what a signal
// handler may touch.
#include "platform/shared/end_latch.h"

#include <atomic>

namespace {

struct EndLatch {
    std::atomic<uint32_t> cause{0};
    std::atomic<uint32_t> taker{uint32_t(EndTaker::nobody)};
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);
EndLatch latch;

} // namespace

bool latch_end_request(uint32_t cause)
{
    uint32_t none = 0;
    return cause != 0 && latch.cause.compare_exchange_strong(none, cause);
}

uint32_t end_request_cause()
{
    return latch.cause.load();
}

uint32_t take_end_request(EndTaker who)
{
    uint32_t cause = latch.cause.load();
    if (cause == 0) return 0;
    uint32_t nobody = uint32_t(EndTaker::nobody);
    return latch.taker.compare_exchange_strong(nobody, uint32_t(who)) ? cause : 0;
}

EndTaker end_request_taker()
{
    return EndTaker(latch.taker.load());
}

void clear_end_request()
{
    latch.taker = uint32_t(EndTaker::nobody);
    latch.cause = 0;
}

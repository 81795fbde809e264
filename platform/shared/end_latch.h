// The first request to end the program and its cause, latched once for the whole
// process. The signal handlers, the console's handler thread and the display's loss
// set it; the backends' queues, waits and watchers only read it, and one taker acts
// on it: the message loop's thread in order, or a watcher that ends the process at once.
#pragma once
#include <cstdint>

enum class EndTaker : uint32_t { nobody = 0, loop = 1, at_once = 2 };

// Latches `cause` (not 0) unless a request is latched already; true when this call
// latched it. Async-signal-safe, from any thread.
bool latch_end_request(uint32_t cause);
// The first request's cause, or 0.
uint32_t end_request_cause();
// Claims the latched request for `who`: its cause when this call claimed it, 0 when
// none is latched or it was claimed before (by anyone).
uint32_t take_end_request(EndTaker who);
// Who claimed the request; nobody until someone did.
EndTaker end_request_taker();
// Nothing latched, nobody claimed: for a backend that runs the program again in one process.
void clear_end_request();

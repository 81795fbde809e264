// End requests on the headless backend: a test says when one comes.
#pragma once
#include <cstdint>

// What i_end_requested() reports from now on (0: none).
void headless_request_end(uint32_t cause);

// End requests on the headless backend: a test says when one comes.
#pragma once
#include <cstdint>

// An end request with that cause, unless one is latched already; 0: none any more.
void headless_request_end(uint32_t cause);

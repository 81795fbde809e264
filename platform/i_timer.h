// Clocks and sleep.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, 32-bit, wrapping.
uint32_t i_tick_count();
// The wall clock in whole seconds since 1970.
int64_t i_time_seconds();
void i_sleep_ms(uint32_t milliseconds);

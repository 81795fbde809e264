// The process-wide pseudo-random generator, the classic C runtime one, so that a
// seeded run draws the same sequence on every platform.
#pragma once
#include <cstdint>

extern uint32_t random_state;

void i_srand(uint32_t seed);
// 0 to 32767.
int32_t i_rand();

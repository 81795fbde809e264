/*
 * One global state drives a linear congruential generator returning 0 to 32767.
 */
#include "platform/i_random.h"

uint32_t random_state = 1;

void i_srand(uint32_t seed)
{
    random_state = seed;
}

int32_t i_rand()
{
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int32_t>((random_state >> 16) & 0x7FFF);
}

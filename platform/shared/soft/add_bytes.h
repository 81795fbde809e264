// Bytewise addition of one run of pixels onto another, each byte wrapping on its own.
#pragma once
#include <cstdint>

// target[i] += source[i] for `count` bytes, modulo 256: no carry crosses into the next
// pixel, whatever the values. Fastest for counts that are a multiple of 32.
void add_bytes(uint8_t* target, const uint8_t* source, int32_t count);

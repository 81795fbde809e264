// Bytewise addition of one block of pixels onto another, each byte wrapping on its own.
#pragma once
#include <cstdint>

struct BytesBlock {
    uint8_t* target = nullptr;
    int32_t target_pitch = 0;
    const uint8_t* source = nullptr;
    int32_t source_pitch = 0;
    int32_t width = 0; // bytes a row
    int32_t height = 0;
};

// target[i] += source[i] over the block, modulo 256: no carry crosses into the next
// pixel, whatever the values. Fastest for widths that are a multiple of 32.
void add_bytes(const BytesBlock& block);

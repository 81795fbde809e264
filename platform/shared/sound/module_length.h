// How long a module plays before it comes round: its first pass, and the part that
// then repeats (from the order its end jumps back to).
#pragma once
#include <cstddef>
#include <cstdint>

struct ModuleLength {
    uint32_t first_pass_ms = 0; // from the start to the jump back; 0 when libxmp cannot load it
    uint32_t loop_ms = 0;       // from the order it jumps back to, to the jump again
};

ModuleLength module_length(const uint8_t* data, size_t size);

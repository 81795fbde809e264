// A sound system that only records the calls made to it, in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SoundCall {
    std::string operation;
    uint64_t argument = 0;   // the path's length for a load; the handle or module number otherwise
    uint32_t volume = 0;
    uint32_t presents_before = 0; // frames presented when the call came
};

struct FakeSound {
    std::vector<SoundCall> calls;
    bool load_fails = false;
    std::string loaded_path;
    std::vector<uint8_t> loaded_bytes; // what the file held when it was loaded
};

extern FakeSound fake_sound;

std::vector<std::string> operations_called();

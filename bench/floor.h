// The memory floor: plain memset and memcpy of as many bytes as an operation touches.
#pragma once
#include <cstdint>
#include <string>

// Registers "<row>/floor": a memset of `filled` bytes and a memcpy of `copied` bytes.
void register_floor(const std::string& row, int64_t filled, int64_t copied);

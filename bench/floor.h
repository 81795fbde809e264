// The memory floor: plain memset, memcpy and memchr of as many bytes as an operation
// writes, moves and reads besides.
#pragma once
#include <cstdint>
#include <string>

// Registers "<row>/<column>": a memset of `written` bytes (written only), a memcpy of
// `copied` bytes (read and written) and a memchr over `reread` more bytes (read only,
// as keyed copies and the add read their target).
void register_floor(const std::string& row, int64_t written, int64_t copied, int64_t reread = 0,
                    const char* column = "floor");

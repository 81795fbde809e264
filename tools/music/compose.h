// Puts the score and the instruments together into the module of a fixed size.
#pragma once
#include "tools/music/xm_module.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t module_file_size = 51809;

// The pad, the last sample, takes exactly the room the rest leaves in file_size
// bytes; throws when that room is too small for it.
XmModule compose_module(size_t file_size);
// The file's bytes, module_file_size of them.
std::vector<uint8_t> make_module_file();

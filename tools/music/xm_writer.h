// Serialises an XmModule in the published XM 1.04 layout.
#pragma once
#include "tools/music/xm_module.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pattern's cells in the packed form: one flag byte and the fields present,
// or the five fields bare when all of them are.
std::vector<uint8_t> pack_pattern(const XmPattern& pattern, int channels);

// Each byte the difference to the one before, the first to zero.
std::vector<uint8_t> delta_encode(const std::vector<int8_t>& data);

// The file's size without the last instrument's sample data: what is left of a
// fixed file size is the room for that sample.
size_t size_before_last_sample_data(const XmModule& module);

std::vector<uint8_t> write_module(const XmModule& module);

// The hidden name a staged file is written under, the same rule on every system.
#pragma once
#include <cstdint>
#include <string>

// ".BASE.XXXXXX" in the folder of `path` (its folder ends at the last of
// `separators`), BASE cut to `longest_base` characters. `entropy` seeds the names
// at the first call (the time and the process): every name differs within a run,
// and from another run's.
std::string staged_hidden_name(const std::string& path, const char* separators, size_t longest_base,
                               uint64_t entropy);

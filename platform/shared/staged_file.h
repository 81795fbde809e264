// What a staged file is on every system: the hidden name it is written under, and
// whether another file came to its name while it was written. Each system gives
// only the identity of a file (staged_identity_of).
#pragma once
#include "platform/i_output_file.h"

#include <cstdint>
#include <string>

// ".BASE.XXXXXX" in the folder of `path` (its folder ends at the last of
// `separators`), BASE cut to `longest_base` characters. `entropy` seeds the names
// at the first call (the time and the process): every name differs within a run,
// and from another run's.
std::string staged_hidden_name(const std::string& path, const char* separators, size_t longest_base,
                               uint64_t entropy);
// The system's: the volume and index of the plain file at `path` (not a folder nor a
// link); false for anything else, or nothing.
bool staged_identity_of(const std::string& path, uint64_t& volume, uint64_t& index);
// A new record for `path`, with the file found there now.
void staged_begin(StagedFile& staged, const std::string& path, bool replace);
// True when another file than the one found at the start is at the name now.
bool staged_another_file_came(const StagedFile& staged);

// The capture's files under their hidden names until the run is whole (StagedFile):
// the opening and the final move, each saying on stderr what went wrong.
#pragma once
#include "platform/i_output_file.h"

#include <cstdio>
#include <string>

// The new file for `path` under its hidden name; null, and why on stderr ("cannot
// create the `what` PATH: ..."), when it cannot be made.
std::FILE* open_staged(const std::string& path, bool overwrite, bool to_update, const char* what, StagedFile& staged);
// Moves the finished file to its name; false, and why on stderr, when it cannot (a
// file that came to the name meanwhile is left as it is, unless --overwrite). A file
// of another run that this one replaced is said too.
bool place_staged(StagedFile& staged);

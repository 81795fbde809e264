// Reads the capture tool's command line into its options record.
#pragma once
#include "capture/arguments/capture_options.h"

#include <string>

// Empty when the arguments are sound, else what is wrong with them.
std::string parse_capture_arguments(int argc, const char* const* argv, CaptureOptions& options);
// The --help text, naming only the outputs this build writes.
const std::string& capture_usage();
// The output that --out and --video name: its kind and, for an encoded video, its
// container, from the name's ending. The parser's; a record filled in by hand calls it too.
void decide_output(CaptureOptions& options);

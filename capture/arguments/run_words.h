// The options that make a run's frames and file again, as one line of words: the
// start time as it was resolved, never "now".
#pragma once
#include "capture/arguments/capture_options.h"

#include <cstdint>
#include <string>

std::string run_words(const CaptureOptions& options, int64_t start_time);

// What makes a run's frames again, and where a run ends, from its parsed options.
#pragma once
#include "capture/arguments/capture_options.h"

#include <cstdint>
#include <string>

// "--start-time T --fps F --press K ...": with the same options for the outputs,
// these give the same frames again (the start time as the run resolved it).
std::string repeat_options(const CaptureOptions& options, int64_t start_time);
// " --from Kf [--frames N] --size WxH [--fit sharp]" or " --scale N": which frames are
// written and at what size (the count only where asked: the manifest names frames, not
// their number).
std::string frame_options(const CaptureOptions& options, bool with_count);
// The last frame the run makes: --frames (or --duration's end), or the first press's
// farewell ending, whichever comes first; 0 when neither is known.
uint32_t last_frame_of(const CaptureOptions& options);

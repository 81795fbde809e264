// What an earlier run left where this one writes: frame files in the --out folder,
// the --video file, the WAV. They are never mixed with new frames nor replaced
// unasked: without --overwrite the run does not start, with it they are removed
// before anything is written. A link at the video or WAV name is always refused.
#pragma once
#include "capture/arguments/capture_options.h"

// Frame files are the entries named frame_*.png, links included, folders not.
// True when the run may start; else false and every reason on stderr.
bool clear_earlier_outputs(const CaptureOptions& options);

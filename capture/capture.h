// The capture tool: the whole intro on the headless backend at a fixed virtual frame
// rate, every presented frame written as a PNG, into one YUV4MPEG2 stream or into a video.
#pragma once
#include "capture/arguments/capture_options.h"

// The exit code: 0 done, 1 an output could not be written (or would replace an
// earlier one), 128 + the signal number when a stop signal ended the run early.
int run_capture(const CaptureOptions& options);

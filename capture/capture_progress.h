// How the capture is getting on: a progress line on stderr while it runs (only when
// stderr is a terminal, so logs and pipes stay clean), and the summary at the end.
#pragma once
#include "capture/arguments/capture_rate.h"

#include <cstdint>
#include <cstdio>
#include <string>

// "frame 120/600  652 fps  10.9x  0:00 left"; without a known total (0) there is no
// count of all frames and no time left.
std::string progress_text(uint32_t done, uint32_t total, double seconds, double fps);
// "wrote 600 frames to DIR in 0.92 s: 652 frames per second, 10.9x real time at 60 fps";
// a run that a signal ended early starts with "interrupted: ".
std::string summary_text(uint32_t frames, const std::string& where, double seconds, const FrameRate& fps,
                         bool interrupted = false);
// "1234567 bytes (1.2 MiB)": the count, and in binary units from a KiB on.
std::string size_text(uint64_t bytes);
// "600 frames, 10.00 s at 60 fps, 1234567 bytes (1.2 MiB)": what the run wrote.
std::string video_text(uint32_t frames, const FrameRate& fps, uint64_t bytes);

// Starts the clock; the line is shown only if stderr is a terminal.
void progress_start(uint32_t total);
// Redraws the line, at most ten times a second, its speed against the display's rate.
void progress_update(uint32_t done);
// Clears the line.
void progress_end();
double progress_seconds();
